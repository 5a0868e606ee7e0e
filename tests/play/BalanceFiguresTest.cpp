// The figures the balance is tuned to, measured by playing careers in the simulator.
#include <algorithm>
#include <cstdlib>

#include "RaceFixture.h"
#include "content/BalanceStats.h"

namespace holdrun::testing {
namespace {

// The figures need bots that read the obstacles and tracks whose obstacles carry timing models.
#if __has_include("bots/BotLevelSettings.h")
constexpr bool kBotsPlay = true;
#else
constexpr bool kBotsPlay = false;
#endif

bool TracksHaveTimedObstacles() {
    for (const auto& t : ContentLibrary::Tracks())
        if (t)
            for (const auto& part : t->parts)
                for (const auto& m : part.markers)
                    if (m.obstacle && m.obstacle->handler) return true;
    return false;
}

// Eight careers a figure: with four, one lucky career moves a win rate by several points.
constexpr int kCareers = 8;

class BalanceFiguresTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        if (!kBotsPlay || !TracksHaveTimedObstacles())
            GTEST_SKIP() << "pending: needs the bot loop and tracks with configured obstacles";
        // Hundreds of races: a couple of minutes in a release build, far longer under the
        // sanitizers. CI runs them on the release build (.ci/run); elsewhere on demand.
        if (!std::getenv("HOLDRUN_BALANCE_FIGURES"))
            GTEST_SKIP() << "set HOLDRUN_BALANCE_FIGURES=1 to measure the balance figures";
    }

    BalanceFigures Careers(SimPolicy policy, SimHumanTiming timing, int careers, int levels) {
        std::vector<std::vector<SimLevelResult>> all;
        for (int c = 0; c < careers; ++c) {
            Preferences::DeleteAll();
            all.push_back(PlayCareer(policy, 100 + static_cast<uint32_t>(c), timing, levels, levels * 3));
        }
        BalanceFigures f = Summarise("", all);
        EXPECT_EQ(f.stuck, 0);
        return f;
    }
};

TEST_F(BalanceFiguresTest, AHumanTimingPlayerSettlesAtTheTargetWinRate) {
    const BalanceFigures f = Careers(SimPolicy::Timing, {0.2f, 0.3f, 0.08f}, kCareers, 50);
    const double late = f.WinRateBetween(30, 50);
    EXPECT_NEAR(late, ContentLibrary::Progression().targetWinrate, 0.05) << "levels 30 to 50";
}

TEST_F(BalanceFiguresTest, ACarelessPlayerLosesMostRacesFromLevelThreeOn) {
    const BalanceFigures f = Careers(SimPolicy::Careless, {}, kCareers, 8);
    EXPECT_LT(f.WinRateBetween(3, 8), 0.5);
}

TEST_F(BalanceFiguresTest, APerfectTimingPlayerWinsNearlyEverything) {
    const BalanceFigures f = Careers(SimPolicy::Timing, {}, kCareers, 20);
    EXPECT_GE(f.WinRateBetween(1, 20), 0.95);
}

}  // namespace
}  // namespace holdrun::testing
