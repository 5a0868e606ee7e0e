// The scripted fingers the balance is measured with, on whole races of real tracks: a finger that
// times the obstacles well is caught only by its own mistakes, and the blades' stand-in still
// catches one that does not.
#include "RaceFixture.h"
#include "play/LevelOverride.h"

namespace holdrun::testing {
namespace {

constexpr int kRiverBend = 2;
constexpr int kGrinderAlley = 3;
constexpr int kPillowPass = 7;

class ScriptedFingerTest : public RaceFixture {
  protected:
    void TearDown() override {
        LevelOverride::trackIndex = -1;
        RaceFixture::TearDown();
    }
};

TEST_F(ScriptedFingerTest, TheBladesCatchOnlyAFingerThatMistimesThem) {
    const SimHumanTiming perfect{};
    const SimHumanTiming slow{0.25f, 0.25f, 0.0f};  // a person's reaction, no error
    struct Case {
        const char* name;
        int track;
        SimPolicy policy;
        SimHumanTiming timing;
        bool caught;
    };
    const Case cases[] = {
        // The vise and the grinders that take every runner in hold it by their own rules.
        {"vise and grinders", kGrinderAlley, SimPolicy::Timing, perfect, false},
        // A jump over a low blade clears it, however long the blade's zone.
        {"jumps over low blades", kPillowPass, SimPolicy::Timing, perfect, false},
        // A person meets a blade coming closer; the reaction time is not added to the tap.
        {"a person's jumps", kPillowPass, SimPolicy::Timing, slow, false},
        // A window shorter than the reaction waits for the rhythm instead of a late dash.
        {"a person at a saw", kRiverBend, SimPolicy::Timing, slow, false},
        {"holding through the blades", kPillowPass, SimPolicy::Careless, perfect, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LevelOverride::trackIndex = c.track;
        sim = std::make_unique<SimRunner>(c.policy, 7, c.timing);
        const SimLevelResult r = sim->PlayLevel();
        ASSERT_FALSE(r.stuck);
        EXPECT_EQ(r.track, c.track);
        if (c.caught)
            EXPECT_GT(r.knocks, 0);
        else
            EXPECT_EQ(r.knocks, 0);
    }
}

}  // namespace
}  // namespace holdrun::testing
