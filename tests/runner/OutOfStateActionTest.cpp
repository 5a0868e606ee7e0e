// The end of a traversal the runner is not in: it is skipped with one line naming the runner and
// the action, nothing of the traversal's is set, and the runner runs on.
#include "TraversalFixture.h"

namespace holdrun::testing {
namespace {

class OutOfStateActionTest : public TraversalFixture {};

TEST_F(OutOfStateActionTest, AnEndWithoutItsStartIsSkippedWithOneLineAndTheRunnerRunsOn) {
    const struct {
        const char* action;
        const char* leftUnset;  // an animation trigger the end would set
    } kCases[] = {
        {"EndRope", ""},
        {"FinishGlider", "FinishGliderT"},
        {"EndMonkeyBars", ""},
        {"Unswim", "UnswimT"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.action);
        Reset();
        Log::SetMinLevel(ELogLevel::Info);
        Marker(c.action, 2.0f);
        StartRace();
        ASSERT_TRUE(RunUntil([&] { return runner->overallDistance > 6.0f; }, 5.0f)) << "the runner was held";
        EXPECT_EQ(LinesWith(std::string("skips \"") + c.action + "\""), 1u);
        EXPECT_TRUE(runner->performedActions.empty());
        if (*c.leftUnset) {
            EXPECT_FALSE(runner->animator->IsTriggerSet(c.leftUnset));
        }
        EXPECT_FALSE(runner->ropedB || runner->glideB || runner->monkeyBarsB || runner->swimB ||
                     runner->crowlB);
    }
}

}  // namespace
}  // namespace holdrun::testing
