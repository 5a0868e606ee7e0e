// Random streams by purpose: draws for looks and effects never shift the race.
#include <cstring>
#include <vector>

#include "RaceFixture.h"
#include "play/GameSeeds.h"

namespace holdrun::testing {
namespace {

// Stands for a decoration or an effect that draws when it wakes and on every frame.
struct ExtraDraws : ComponentOf<ExtraDraws> {
    RandomStream* stream = nullptr;
    void Awake() override {
        for (int i = 0; i < 3; ++i) stream->Range(0, 360);
    }
    void Update() override { stream->Range(0.3f, 0.4f); }
};

// Every runner's distance on every frame, who finished in which order, and the result.
struct RaceTrace {
    std::vector<uint32_t> distanceBits;
    std::vector<int> finishSlots;
    bool win = false;
    bool operator==(const RaceTrace&) const = default;
};

class RandomStreamsTest : public RaceFixture {
  protected:
    // One race from a fresh store; with `extra`, an object of the game scene draws from it.
    RaceTrace Race(RandomStream* extra) {
        sim.reset();
        SetUp();
        Start(SimPolicy::Hold, 11);
        if (extra) {
            sim->engine().RegisterScene(1, "Game", [extra] {
                Scenes::BuildGameScene();
                Engine::Get().CreateGameObject("Extra Draws")->AddComponent<ExtraDraws>()->stream = extra;
            });
        }
        GameManager& gm = EnterGameScene();
        RaceTrace t;
        // On past the result, while the others run to the finish.
        int after = 0;
        for (int i = 0; i < 60 * 120 && after < 300; ++i) {
            if (gm.win || gm.lose) ++after;
            sim->Frame();
            for (auto& h : gm.persScripts) {
                const float d = h ? h->overallDistance : -1.0f;
                uint32_t bits = 0;
                std::memcpy(&bits, &d, sizeof bits);
                t.distanceBits.push_back(bits);
            }
        }
        EXPECT_TRUE(gm.win || gm.lose) << "the race did not end";
        t.win = gm.win;
        for (auto& f : gm.finishedPersScripts)
            for (size_t slot = 0; slot < gm.persScripts.size(); ++slot)
                if (gm.persScripts[slot] == f) t.finishSlots.push_back(static_cast<int>(slot));
        return t;
    }
};

TEST_F(RandomStreamsTest, DecorationAndEffectDrawsLeaveTheRaceAsItWas) {
    const RaceTrace plain = Race(nullptr);
    ASSERT_GT(plain.distanceBits.size(), 600u);
    EXPECT_EQ(Race(nullptr), plain) << "the same seed runs the same race";
    EXPECT_EQ(Race(&GameSeeds::decoration), plain) << "decoration draws shifted the race";
    EXPECT_EQ(Race(&GameSeeds::effects), plain) << "effect draws shifted the race";
    // The same draws from the race's own stream do change it: the comparison can see a shift.
    EXPECT_NE(Race(&GameSeeds::race), plain);
}

TEST_F(RandomStreamsTest, EachRaceOfASessionIsSeededAfresh) {
    Start(SimPolicy::Hold, 11);
    EnterGameScene();
    const RandomStream::State first = GameSeeds::race.GetState();
    sim->PlayLevel();
    EnterGameScene();
    const RandomStream::State second = GameSeeds::race.GetState();
    EXPECT_NE(std::memcmp(&first, &second, sizeof first), 0);
}

}  // namespace
}  // namespace holdrun::testing
