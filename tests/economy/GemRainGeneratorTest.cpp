/*
 * Builds the gem rain beside a podium and runs engine frames to check when it drops gems and how
 * many. The object starts inactive, rains for a limited time after its first switch-on, and stays
 * dry when switched on again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/SceneDressing.h"
#include "economy/GemRainGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace holdrun {
namespace {

TEST(GemRainGeneratorTest, RainsWhenFirstSwitchedOnUntilItsTimeIsUsed) {
    Engine engine;
    GameObject* podium = engine.CreateGameObject("Podium");
    podium->transform()->SetPosition({4.0f, 1.0f, 30.0f});
    GameObject* go = SceneDressing::BuildGemRain(*podium->transform(), 6.0f, 2.5f);
    auto* rain = go->GetComponent<GemRainGenerator>();
    ASSERT_NE(rain, nullptr);
    EXPECT_FALSE(go->activeSelf());
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(rain->spawnedCount, 0) << "nothing before the podium switches it on";

    go->SetActive(true);
    // Four seconds outlast the three seconds of rain, so the count is final when it is read.
    for (int i = 0; i < 60 * 4; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(rain->maxDeviationF, 2.5f);
    const int spawned = rain->spawnedCount;
    // 3 s of intervals between 0.05 and 0.15 s, 1 to 3 gems each.
    EXPECT_GE(spawned, 3.0f / 0.15f - 1);
    // The bounds come to 19 and 183 gems: 3 / 0.15 - 1 at the slowest, 3 * (3 / 0.05 + 1) at the
    // fastest. The spare interval allows for the edges.
    EXPECT_LE(spawned, 3 * (3.0f / 0.05f + 1));

    // Gems are scene roots and not children of the rain object. The equal count also shows that
    // none has been removed yet.
    std::vector<GameObject*> roots, gems;
    engine.GetRootObjects(roots);
    for (GameObject* o : roots)
        if (o->GetName() == "Rain Gem") gems.push_back(o);
    ASSERT_EQ(static_cast<int>(gems.size()), spawned);
    for (const GameObject* gem : gems) {
        EXPECT_TRUE(gem->activeInHierarchy());
        EXPECT_FLOAT_EQ(gem->transform()->localScale().x, rain->gemSize);
    }

    go->SetActive(false);
    go->SetActive(true);  // only the first switch-on rains
    for (int i = 0; i < 60 * 2; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(rain->spawnedCount, spawned);
}

}  // namespace
}  // namespace holdrun
