// A race in its steady state changes no interface structure, so no canvas is laid out again.
#include "RaceFixture.h"
#include "content/RunnerBody.h"
#include "platform/ui/Canvas.h"

namespace holdrun::testing {
namespace {

using SteadyFrameTest = RaceFixture;

int LayoutPasses() {
    int n = 0;
    for (const Canvas* c : Registry<Canvas>::All()) n += c->layoutPasses();
    return n;
}

TEST_F(SteadyFrameTest, RunningRaceLaysOutNoCanvas) {
    // A cut is an event, not the steady state: the pieces it makes are new objects.
    RunnerBody::bladesCutBodies = false;
    Start(SimPolicy::Hold);
    GameManager& gm = EnterGameScene();
    for (int i = 0; i < 120; ++i) sim->Frame();
    ASSERT_TRUE(gm.gameStarted);
    ASSERT_FALSE(Registry<Canvas>::All().empty());
    const int passes = LayoutPasses();
    for (int i = 0; i < 300 && !gm.win && !gm.lose; ++i) sim->Frame();
    EXPECT_EQ(LayoutPasses(), passes);
    RunnerBody::bladesCutBodies = true;
}

}  // namespace
}  // namespace holdrun::testing
