/*
 * Checks how an obstacle script starts, speeds up and stops its clips. Obstacles are put together
 * inside a build scope, so the fields and clips set there are in place when the script starts up
 * as the scope closes. The world speed comes from a static UpgradeManager handle, so WorldSpeed
 * has to be called before the obstacle is built. Most expectations read the clip players directly,
 * and log counts show how often something was reported.
 */
#include <limits>

#include "ObstacleFixture.h"
#include "economy/UpgradeManager.h"

namespace holdrun::testing {
namespace {

class ObstacleScriptTest : public ObstacleFixture {
  protected:
    void TearDown() override {
        // The static handle outlives this test's engine, so it is cleared before the next test can
        // read it.
        UpgradeManager::upgradeManager.Reset();
        ObstacleFixture::TearDown();
    }
    UpgradeManager* WorldSpeed(float speed) {
        auto* u = engine.CreateGameObject("Upgrades")->AddComponent<UpgradeManager>();
        u->thisWorldSpeed = speed;
        // Each call makes a new manager and points the handle at it; earlier ones stay in the
        // scene but are no longer the one looked up.
        UpgradeManager::upgradeManager = u;
        return u;
    }
};

TEST_F(ObstacleScriptTest, ChainSawTeethSpreadOverTheCycleMinusTheOffsets) {
    constexpr float kLength = 0.9f;
    std::vector<ClipPlayer*> teeth;
    {
        Engine::BuildScope build;
        CameraSetter* marker = Marker(10.0f);
        marker->setAnimationOffset = 0.05f;
        GameObject* go = engine.CreateGameObject("Chain Saw", marker->transform());
        auto* script = go->AddComponent<ObstacleScript>();
        script->chainSaw = true;
        script->animationOffset = 0.1f;
        GameObject* chain = engine.CreateGameObject("Chain", go->transform());
        for (int i = 0; i < 3; ++i) {
            auto* p = engine.CreateGameObject("Tooth", chain->transform())->AddComponent<ClipPlayer>();
            p->AddClip(LoopClip(kLength));
            teeth.push_back(p);
            // The first tooth goes into the single animation field and the others into the list;
            // the spread has to count both.
            if (i == 0)
                script->animation = p;
            else
                script->animations.emplace_back(p);
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The offsets of marker and script add up to 0.15, so the teeth start at -0.15, 0.15 and
        // 0.45. The negative start is kept as it is, not folded into the cycle.
        EXPECT_NEAR(teeth[i]->DefaultState()->time(), kLength * i / 3.0f - 0.15f, 1e-5f);
        EXPECT_TRUE(teeth[i]->IsPlaying());
    }
}

TEST_F(ObstacleScriptTest, TheSpeedFactorIsAppliedOnceAcrossHideAndShow) {
    WorldSpeed(1.5f);
    ObstacleScript* script;
    ClipPlayer* player;
    {
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject("Hammer");
        script = go->AddComponent<ObstacleScript>();
        script->animationSpeed = 2.0f;
        player = go->AddComponent<ClipPlayer>();
        player->AddClip(LoopClip(1.0f));
    }
    for (int show = 0; show < 3; ++show) {
        SCOPED_TRACE(show);
        // 2.0 times the factor 1.5 is 3.0. Multiplying again on each enable would read 4.5 on the
        // second pass and 6.75 on the third.
        EXPECT_FLOAT_EQ(script->animationSpeed, 3.0f);
        EXPECT_FLOAT_EQ(player->DefaultState()->speed(), 3.0f);
        Run(2);
        script->gameObject()->SetActive(false);
        script->gameObject()->SetActive(true);
    }
    // A template speed of 0 plays at 1 times the factor.
    GameObject* plain;
    {
        Engine::BuildScope build;
        plain = engine.CreateGameObject("Blade");
        plain->AddComponent<ClipPlayer>()->AddClip(LoopClip(1.0f));
        plain->AddComponent<ObstacleScript>();
    }
    EXPECT_FLOAT_EQ(plain->GetComponent<ObstacleScript>()->animationSpeed, 1.5f);
    // The build enables it once and the loop three more times. The last enable comes after the
    // final speed check, so only this count covers it.
    EXPECT_EQ(LinesWith("G_E Hammer Speed is: 1.5"), 4u);  // one per enable
}

TEST_F(ObstacleScriptTest, ASpeedFactorThatIsNotAPositiveNumberPlaysAtOne) {
    // NaN compares false with everything, so a plain "less than or equal to zero" test would let
    // it through.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), 0.0f, -2.0f}) {
        SCOPED_TRACE(bad);
        lines.clear();
        // Forgets which messages were already logged once, so that each bad value can be reported
        // again.
        Log::ResetOnce();
        WorldSpeed(bad);
        GameObject* go;
        {
            Engine::BuildScope build;
            go = engine.CreateGameObject("Saw");
            go->AddComponent<ClipPlayer>()->AddClip(LoopClip(1.0f));
            go->AddComponent<ObstacleScript>()->animationSpeed = 2.0f;
        }
        go->SetActive(false);
        go->SetActive(true);
        EXPECT_FLOAT_EQ(go->GetComponent<ObstacleScript>()->animationSpeed, 2.0f);
        // The obstacle was enabled twice, yet the bad factor is reported once.
        EXPECT_EQ(LinesWith("is not a positive number"), 1u);
        engine.DestroyImmediate(go);
    }
}

TEST_F(ObstacleScriptTest, StopAnimationStopsEveryClip) {
    ObstacleScript* script;
    ClipPlayer* extra;
    {
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject("Blender");
        go->AddComponent<ClipPlayer>()->AddClip(LoopClip(1.0f));
        extra = engine.CreateGameObject("Lid", go->transform())->AddComponent<ClipPlayer>();
        extra->AddClip(LoopClip(0.5f));
        script = go->AddComponent<ObstacleScript>();
        script->animations.emplace_back(extra);
    }
    Run(5);
    // Makes sure the clip was running, so that the checks below prove a stop.
    ASSERT_TRUE(extra->IsPlaying());
    script->StopAnimation();
    EXPECT_FALSE(extra->IsPlaying());
    // The test never sets this field; the script took the player from its own object.
    EXPECT_FALSE(script->animation->IsPlaying());
}

}  // namespace
}  // namespace holdrun::testing
