// What a blade does to a runner that enters it: cut, knock, nudge, plan a later cut, or nothing.
#include "CutFixture.h"
#include "boosts/InvincibilityManager.h"

namespace holdrun::testing {
namespace {

// Touches are made by hand, so a test reads the decision from pendingCount and hitB before any
// frame applies the cut; only the walking test lets the physics deliver the contact.
class BladeDecisionTest : public CutFixture {
  protected:
    // Touches: the body's collider enters the blade's volume.
    static void Touch(CutterTrigger& blade, PersScript& p) {
        blade.ChecksForCutCucumber(&Detector(p), nullptr);
    }
};

}  // namespace

TEST_F(BladeDecisionTest, ARunnerWalkingIntoABladeIsCutOnceByIt) {
    PersScript* p = Runner(1, {0.0f, 0.0f, -3.0f});
    CutterTrigger* blade = Blade(1.0f);
    // Blade() leaves contacts switched off; this test needs the real one.
    blade->mayCut = true;
    // The cut replaces the body with a copy, so p goes stale; the reference finds whichever body
    // is current, and p serves afterwards just as an address to compare.
    const RunnerRef runner(p);
    for (int i = 0; i < 40; ++i) {
        runner->carrier()->SetPosition({0.0f, 0.0f, -3.0f + 0.1f * static_cast<float>(i)});
        Frames(1);
    }
    ASSERT_NE(Current(runner), p) << "the body was replaced by its cut copy";
    EXPECT_EQ(Current(runner)->alreadyCuttedBy.front().Get(), blade);
    EXPECT_EQ(Current(runner)->bodyGeneration, 1);
    EXPECT_TRUE(Current(runner)->crowlB);
    // Out and back in before regrowing: the same blade leaves it alone.
    for (int i = 0; i < 60; ++i) {
        // The remainder makes two passes, each from z = 1.0 down to -1.9 and so out past the
        // blade's edge at -1; the jump back at i = 30 is a fresh entry.
        runner->carrier()->SetPosition({0.0f, 0.0f, 1.0f - 0.1f * static_cast<float>(i % 30)});
        Frames(1);
    }
    EXPECT_EQ(Current(runner)->bodyGeneration, 1);
}

TEST_F(BladeDecisionTest, TheDecisionFollowsTheRunnersState) {
    enum EExpect { Cut, NoCut, Knocked };
    const struct {
        const char* name;
        EObstacleCuttingType type;
        bool cutting;
        bool crawling;
        bool alreadyByThis;
        bool player;
        bool invincible;
        EExpect expect;
    } cases[] = {
        {"horizontal blade, standing", EObstacleCuttingType::Horizontal, true, false, false, false, false,
         Cut},
        {"horizontal blade, crawling", EObstacleCuttingType::Horizontal, true, true, false, false, false,
         NoCut},
        {"horizontal blade, cut by it before", EObstacleCuttingType::Horizontal, true, false, true, false,
         false, NoCut},
        {"invincible player", EObstacleCuttingType::Horizontal, true, false, false, true, true, NoCut},
        {"player without invincibility", EObstacleCuttingType::Horizontal, true, false, false, true, false,
         Cut},
        {"blade that only knocks", EObstacleCuttingType::Horizontal, false, false, false, false, false,
         Knocked},
        {"bend-safe blade, crawling", EObstacleCuttingType::HorizontalBendSafe, true, true, false, false,
         false, NoCut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PersScript* p = Runner(1);
        CutterTrigger* blade = Blade(1.0f, c.type);
        blade->isCutObstacle = c.cutting;
        blade->isSafeForHorizontal = c.type == EObstacleCuttingType::HorizontalBendSafe;
        p->crowlB = c.crawling;
        p->isPlayer = c.player;
        InvincibilityManager::_isInvincibilityActive = c.invincible;
        if (c.alreadyByThis) p->alreadyCuttedBy.emplace_back(blade);
        Touch(*blade, *p);
        // The flag is static, so it is cleared straight after the touch and cannot protect the
        // player of a later row.
        InvincibilityManager::_isInvincibilityActive = false;
        // No frame runs, so a granted cut is still waiting and counts 1. A knock shows in hitB
        // with nothing queued, and a spared runner shows neither.
        EXPECT_EQ(CutterOf(*blade).pendingCount(), c.expect == Cut ? 1u : 0u);
        EXPECT_EQ(p->hitB, c.expect == Knocked);
        // Both are destroyed at once, so the next row's runner is alone in lane 1 and no cut is
        // left over.
        engine.DestroyImmediate(blade->gameObject());
        engine.DestroyImmediate(p->gameObject());
    }
}

TEST_F(BladeDecisionTest, AnInjuredRunnerIsCutOnlyByTheBladesTheLastCutAllows) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "in the set" : "not in the set");
        PersScript* p = Runner(1);
        CutterTrigger* first = Blade(1.0f);
        CutterTrigger* second = Blade(1.2f);
        second->isCutObstacle = false;  // an injured runner takes the cutting path all the same
        if (allowed) first->cutterTriggerSets.emplace_back(second);
        // This touch makes first the runner's latest blade, whose set decides about second. The
        // cut itself is not applied here, hence injuredB is set by hand.
        Touch(*first, *p);
        p->injuredB = true;
        Touch(*second, *p);
        EXPECT_EQ(CutterOf(*second).pendingCount(), allowed ? 1u : 0u);
        // The same non-cutting blade would knock an uninjured runner, as the table above shows; an
        // injured one is not knocked even when the cut is refused.
        EXPECT_FALSE(p->hitB);
        engine.DestroyImmediate(first->gameObject());
        engine.DestroyImmediate(second->gameObject());
        engine.DestroyImmediate(p->gameObject());
    }
}

// Upright runners are nudged out of a vertical-safe blade toward the side they came from; the
// runner's place and the obstacle's are both track distances, so past the first part of the
// track (where the distance along the part is far smaller) the nudge still goes the right way.
TEST_F(BladeDecisionTest, AVerticalSafeBladeNudgesAnUprightRunnerOutOfItsWay) {
    // The third-part rows tell the two distances apart: at 5.1 along the part and 60.1 overall,
    // comparing 5.1 with the obstacle's 60 would push the runner back by 0.15 instead of forward.
    const struct {
        const char* name;
        float thisDistance;
        float overallDistance;
        float obstacle;
        float moved;  // along the track
    } cases[] = {
        {"short of the blade, first part", 9.9f, 9.9f, 10.0f, -0.15f},
        {"past the blade, first part", 10.1f, 10.1f, 10.0f, 0.15f},
        {"short of the blade, third part", 4.9f, 59.9f, 60.0f, -0.15f},
        {"past the blade, third part", 5.1f, 60.1f, 60.0f, 0.15f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        PersScript* p = Runner(1);
        CutterTrigger* blade = Blade(1.0f, EObstacleCuttingType::Vertical);
        blade->isSafeForVertical = true;
        p->thisDistance = c.thisDistance;
        p->overallDistance = c.overallDistance;
        p->trueObstacleDistance = c.obstacle;
        p->bendRatio = 0.1f;
        Touch(*blade, *p);
        // Floats near 60 are about 4e-6 apart, so the difference cannot be exact and 1e-5 leaves
        // room for rounding.
        EXPECT_NEAR(p->overallDistance - c.overallDistance, c.moved, 1e-5f);
        EXPECT_EQ(CutterOf(*blade).pendingCount(), 0u);
        EXPECT_EQ(LinesWith("Cut"), 0u) << "a nudge logs nothing";
        engine.DestroyImmediate(blade->gameObject());
        engine.DestroyImmediate(p->gameObject());
    }
}

TEST_F(BladeDecisionTest, ABentRunnerOutsideTheCutWindowIsLoggedAndSpared) {
    // The window runs from 9.5 to 10.5 with its end included. Short of it the runner is logged and
    // pushed back 0.15, from 9.0 to 8.85, unless the blade is closed; past it there is a log line
    // and no push.
    const struct {
        const char* name;
        float overallDistance;
        bool closed;
        const char* line;
        float moved;
        bool cut;
    } cases[] = {
        {"before the window", 9.0f, false, "Pers 1 has PreCut", -0.15f, false},
        {"before the window, closed blade", 9.0f, true, "Pers 1 has PreCut", 0.0f, false},
        {"after the window", 11.0f, false, "Pers 1 has PostCut", 0.0f, false},
        {"inside the window", 10.0f, false, nullptr, 0.0f, true},
        {"on the window's end", 10.5f, false, nullptr, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        PersScript* p = Runner(1);
        CutterTrigger* blade = Blade(1.0f, EObstacleCuttingType::Vertical);
        blade->isSafeForVertical = true;
        blade->closed = c.closed;
        p->overallDistance = p->thisDistance = c.overallDistance;
        p->cutObstacleDistance = 9.5f;
        p->noncutObstacleDistance = 10.5f;
        p->bendRatio = 0.8f;
        Touch(*blade, *p);
        if (c.line) {
            EXPECT_EQ(LinesWith(c.line), 1u);
        }
        // The shorter text matches PreCut and PostCut alike, so a wrong second message is caught
        // as well as any message in a cut row.
        EXPECT_EQ(LinesWith("has P"), c.line ? 1u : 0u);
        EXPECT_NEAR(p->overallDistance - c.overallDistance, c.moved, 1e-5f);
        EXPECT_EQ(CutterOf(*blade).pendingCount(), c.cut ? 1u : 0u);
        engine.DestroyImmediate(blade->gameObject());
        engine.DestroyImmediate(p->gameObject());
    }
}

TEST_F(BladeDecisionTest, ASecondBladeWithADelayCutsAtTheEndOfTheFirstFrameItIsDue) {
    PersScript* p = Runner(1);
    CutterTrigger* first = Blade(1.0f);
    CutterTrigger* second = Blade(
        0.6f, EObstacleCuttingType::Undefined);  // through what the first left; a level one spares crawlers
    second->cutDelay = 0.3f;
    CutterOf(*second).multipleCutter = true;
    first->cutterTriggerSets.emplace_back(second);
    const RunnerRef runner(p);
    Touch(*first, *p);
    Frames(2);  // the first cut is applied and the runner lies crawling
    ASSERT_EQ(Current(runner)->bodyGeneration, 1);
    ASSERT_TRUE(Current(runner)->injuredB);
    Touch(*second, *Current(runner));
    // The delay of the second blade turns the contact into a plan kept by the runner; nothing
    // reaches the cutter's queue until it falls due.
    EXPECT_TRUE(Current(runner)->HasPlannedCut());
    EXPECT_EQ(CutterOf(*second).pendingCount(), 0u);
    const float touched = Time::time();
    int64_t askedOn = -1;
    // Forty frames are 0.67 seconds, a bound well beyond the 0.3 delay. The queue is looked at
    // after each frame, since a cut asked at a frame's end stays pending until the next one.
    for (int i = 0; i < 40 && askedOn < 0; ++i) {
        Frames(1);
        if (CutterOf(*second).pendingCount() > 0) askedOn = Time::frameCount();
    }
    ASSERT_GT(askedOn, 0);
    EXPECT_GT(Time::time() - touched, 0.3f);
    // The limit is 0.325 seconds: the nineteenth frame, at about 0.317, passes and the twentieth,
    // at 0.333, does not.
    EXPECT_LT(Time::time() - touched, 0.3f + 1.5f * kStep) << "the first frame past the delay";
    EXPECT_FALSE(Current(runner)->HasPlannedCut());
    Frames(1);
    EXPECT_EQ(Current(runner)->bodyGeneration, 2) << "a multiple cutter cuts the crawling copy";
}

}  // namespace holdrun::testing
