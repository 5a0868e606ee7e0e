// The runner's body pose on real frames of the game scene: path parts and the forward fall, the
// bend model, the lateral offset ramps, the heading and the crawl's root motion.
#include "RaceFixture.h"
#include "boosts/InvincibilityManager.h"
#include "camera/CameraSetterManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "play/SavedKeys.h"
#include "track/ObstacleScript.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {
namespace {

// Drives single runners in the real game scene: StartRunning brings the race to its running state,
// then each test overwrites runner or track state and uses Tick to compute the result. References
// taken from the scene hold only until the simulator is reset.
class RunnerPoseTest : public RaceFixture {
  protected:
    PersScript& StartRunning() {
        // Written after SetUp has cleared the preferences and before Start, so the new game scene
        // finds it in the store.
        Preferences::SetInt(keys::QuickStart, 1);
        Start(SimPolicy::Hold);
        GameManager& gm = EnterGameScene();
        for (int i = 0; i < 600 && !gm.gameStarted; ++i) sim->Frame();
        EXPECT_TRUE(gm.gameStarted);
        // The runners join the track on their first frame after the start, so one more frame is
        // needed before distances and track indices can be used.
        sim->Frame();
        SlowBots(gm, 0.0f);
        return *PersScript::playerPersScript.Get();
    }
    // Steps the engine directly instead of through sim->Frame(), by the same fixed step that the
    // expected values multiply by.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) sim->engine().Tick(SimRunner::kFrameStep);
    }
    static TrackParentScript& Track() { return *TrackParentScript::trackParentScript.Get(); }
    // The first obstacle ahead, made to change the lean (the warm-up level has none of its own).
    static ObstacleScript& BendObstacle(PersScript& p, float distance, float newMultiplier) {
        CameraSetterManager& m = *p.cameraSetterManager.Get();
        auto* o = Engine::Get().CreateGameObject("Bend Obstacle")->AddComponent<ObstacleScript>();
        o->changeBendSettings = true;
        o->newBendMultiplier = newMultiplier;
        o->endOffset = 1.0f;
        // The two lists are parallel, so both inserts go to the front. Resetting the index and
        // calling GetNextObstacle then makes the runner take up this entry instead of the one it
        // already held.
        m.obstaclesScripts.insert(m.obstaclesScripts.begin(), o);
        m.obstaclesDistances.insert(m.obstaclesDistances.begin(), distance);
        p.thisObstacleIndex = 0;
        p.GetNextObstacle();
        return *o;
    }
    static float Pitch(const Transform& t) { return EulerAngles(t.localRotation()).x; }
};

TEST_F(RunnerPoseTest, HeldTheBodyLeansWithTheSpeedAndReleasedItStraightensAlongTheStopCurve) {
    PersScript& p = StartRunning();
    Tick(90);
    ASSERT_TRUE(p.mouseHolded);
    EXPECT_NEAR(p.bendRatio, p.speedRatio, 0.02f) << "held, the lean has caught up with the speed";
    const float leanFloat = p.animator->GetFloat("BendRatio");
    // The animation float is a product of three factors, so a change to either multiplier shows
    // here even when bendRatio is unchanged.
    EXPECT_NEAR(leanFloat, p.bendRatio * p.thisBendMultiplier * p.closeBendMultiplier, 1e-5f);
    EXPECT_GT(leanFloat, 0.5f) << "a full-speed runner leans";

    const float atRelease = p.bendRatio;
    p.TouchUp();
    EXPECT_FLOAT_EQ(p.lastBandRatio, atRelease);
    Tick(1);
    // One frame after release the curve has been read at stopBendSpeed times one step, and its
    // value scales the lean held at release, not a full lean.
    EXPECT_NEAR(p.bendRatio, p.stopBendCurve.Evaluate(p.stopBendSpeed * SimRunner::kFrameStep) * atRelease,
                1e-4f);
    Tick(90);
    EXPECT_NEAR(p.bendRatio, 0.0f, 1e-4f) << "stopped, the runner stands upright";
    EXPECT_NEAR(p.animator->GetFloat("BendRatio"), 0.0f, 1e-4f);
}

// The obstacle ramp: full 5 m before the obstacle, undone between 5 and 20 m after it.
TEST_F(RunnerPoseTest, TheObstacleBendRampRisesOnTheApproachAndFallsAfterTheObstacle) {
    PersScript& p = StartRunning();
    // Keeps the level's own obstacles from starting a ramp, so the one added below is the only
    // source of change.
    for (auto& o : p.cameraSetterManager->obstaclesScripts)
        if (o) o->changeBendSettings = false;
    // Forty metres leaves room for the first case: 30 m before the obstacle is still 10 m ahead of
    // the runner, and the later cases only move forward.
    const float d = p.overallDistance + 40.0f;
    BendObstacle(p, d, 1.3f);
    ASSERT_FLOAT_EQ(p.bendChangerDistance, d);

    struct Case {
        float at;      // distance from the obstacle
        float ratio;   // superBendRatio expected
        bool changed;  // bendSettingsChanged expected
    };
    // Both ramps are 15 m long, so 12.5 m on either side gives (20 - 12.5) / 15 = 0.5. Only
    // bendSettingsChanged tells the two halves apart: it turns true at the full ratio and stays
    // true until the ratio is back to 0.
    const Case cases[] = {
        {-30.0f, 0.0f, false}, {-21.0f, 0.0f, false}, {-12.5f, 0.5f, false}, {-4.8f, 1.0f, true},
        {2.0f, 1.0f, true},    {12.5f, 0.5f, true},   {20.2f, 0.0f, false},
    };
    for (const Case& c : cases) {
        // Placed one frame's travel short, so that the tick lands on the distance under test. At
        // 12 m/s and 60 frames a second that is 0.2 m.
        p.SetNewOverallDistanceImmediately(d + c.at - p.thisSpeed * SimRunner::kFrameStep);
        Tick(1);
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(p.overallDistance, d + c.at, 0.1f);
        EXPECT_NEAR(p.superBendRatio, c.ratio, 0.01f);
        // The multiplier blends from 0.7 to the obstacle's 1.3; at ratio 0.5 it is 0.7 + 0.5 * 0.6
        // = 1.0.
        EXPECT_NEAR(p.thisBendMultiplier, 0.7f + c.ratio * (1.3f - 0.7f), 0.01f);
        EXPECT_EQ(p.bendSettingsChanged, c.changed);
    }
}

TEST_F(RunnerPoseTest, TheObstacleRampNeverRunsReleasedOrInTheJumpVariant) {
    PersScript& p = StartRunning();
    const float d = p.overallDistance + 40.0f;
    BendObstacle(p, d, 1.3f);
    for (int variant = 0; variant < 2; ++variant) {
        // Each variant starts from a clean ramp and picks the obstacle again, so nothing left by
        // the first can decide the second.
        p.superBendRatio = 0.0f;
        p.bendSettingsChanged = false;
        p.thisObstacleIndex = 0;
        p.GetNextObstacle();
        if (variant == 0) p.TouchUp();
        p.jumpGameplay = variant == 1;
        // Ten metres before the obstacle is inside the approach, where a held runner would be at
        // about (20 - 10) / 15 = 0.67, so a zero here is not just a matter of distance.
        p.SetNewOverallDistanceImmediately(d - 10.0f);
        Tick(1);
        EXPECT_FLOAT_EQ(p.superBendRatio, 0.0f) << (variant == 0 ? "released" : "jump variant");
        p.jumpGameplay = false;
        // Holding again leaves jumpGameplay as the only thing that can stop the ramp in the second
        // variant.
        p.TouchDown();
    }
}

// A lean back is carried by the animation float but never tilts the body.
TEST_F(RunnerPoseTest, ANegativeBendTiltsNothingButReachesTheAnimation) {
    PersScript& p = StartRunning();
    p.TouchUp();
    Tick(60);
    struct Case {
        float lean;
        bool tilted;
    };
    for (const Case& c : {Case{-1.0f, false}, Case{1.0f, true}}) {
        // Puts the stopped runner back at the start of the stop curve with a chosen lean, so one
        // tick gives a bend of that sign without having to run first.
        p.lastBandRatio = c.lean;
        p.stopBendRatio = 0.0f;
        p.superBendRatio = 1.0f;
        Tick(1);
        SCOPED_TRACE(c.lean);
        EXPECT_EQ(p.animator->GetFloat("BendRatio") < 0.0f, c.lean < 0.0f);
        EXPECT_EQ(Pitch(*p.transform()) > 1.0f, c.tilted);
        if (!c.tilted) {
            EXPECT_NEAR(Pitch(*p.transform()), 0.0f, 1e-4f);
        }
    }
}

TEST_F(RunnerPoseTest, TheLateralOffsetRampsFollowTheTrackDistance) {
    // The jumps along the track take the runner through blades, whose cuts and nudges would move it.
    const RunnerRef p(&StartRunning());
    // The flag is static and outlives this race, so it is cleared again at the end of the test.
    InvincibilityManager::_isInvincibilityActive = true;
    TrackParentScript& track = Track();
    const float s = p->overallDistance + 5.0f;
    // The second ramp has no length: it is a step, and the third still runs after it.
    track.startOffsetDistances = {s, s + 20.0f, s + 25.0f};
    track.endOffsetDistances = {s + 10.0f, s + 20.0f, s + 35.0f};
    // Each ramp starts from the offset where the previous one ended: 0 to 1 over 10 m, a step to
    // -0.5, then back to 0 over 10 m. Halfway through the third, at 30 m, x is therefore -0.25.
    track.endPosOffsets = {{1.0f, 0.0f, 0.0f}, {-0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    p->useOffset = true;
    p->thisOffsetIndex = 0;
    // With a linear curve, half the distance gives half the offset, which the expected values rely
    // on.
    p->offsetCurve = AnimationCurve::Linear();
    const glm::vec3 rest = p->transform()->localPosition();
    struct Case {
        float at;
        float x;
    };
    const Case cases[] = {{-1.0f, rest.x}, {5.0f, 0.5f},    {10.0f, 1.0f}, {15.0f, 1.0f},
                          {20.0f, -0.5f},  {30.0f, -0.25f}, {36.0f, 0.0f}};
    for (const Case& c : cases) {
        p->SetNewOverallDistanceImmediately(s + c.at - p->thisSpeed * SimRunner::kFrameStep);
        Tick(1);
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(p->transform()->localPosition().x, c.x, 0.01f);
    }
    // One past the last ramp: all three were consumed, including the one without length.
    EXPECT_EQ(p->thisOffsetIndex, 3);
    InvincibilityManager::_isInvincibilityActive = false;
}

// Straight down has no horizontal direction: the carrier keeps its heading, never a NaN.
TEST_F(RunnerPoseTest, TheHeadingTurnsTowardTheMoveAndKeepsItsLastOnAStraightDrop) {
    PersScript& p = StartRunning();
    p.TouchUp();
    Tick(60);
    // The cases expect the whole turn within a single tick, so the gradual turning is switched
    // off.
    p.lerpRotation = false;
    Transform& carrier = *p.carrier();
    const glm::vec3 pathForward = carrier.forward();
    struct Case {
        glm::vec3 move;
        glm::vec3 forward;
    };
    // Order matters: the two drops must come while the carrier still faces along the path, because
    // the later cases turn it. The second drop has a tiny horizontal part, which must count as no
    // direction too.
    const Case cases[] = {
        {{0.0f, -2.0f, 0.0f}, pathForward},
        {{0.0f, -2.0f, 1e-6f}, pathForward},
        {{1.0f, -0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{-0.3f, 0.0f, 0.3f}, glm::normalize(glm::vec3(-1.0f, 0.0f, 1.0f))},
    };
    for (const Case& c : cases) {
        // The heading comes from the move since previousPos. The runner is standing still, so
        // shifting that point back makes the next tick see exactly this move.
        p.previousPos = p.transform()->position() - c.move;
        Tick(1);
        SCOPED_TRACE(c.move.x);
        const glm::vec3 f = carrier.forward();
        ASSERT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z));
        EXPECT_NEAR(glm::distance(f, c.forward), 0.0f, 1e-3f);
        // The tick must store the current position again, or the next frame would measure its move
        // from an old point.
        EXPECT_NEAR(glm::distance(p.previousPos, p.transform()->position()), 0.0f, 1e-4f);
    }
}

// A next part that starts off the height of the last one is fallen onto, not snapped to.
TEST_F(RunnerPoseTest, ChangingToAPartOffTheHeightFallsForwardOntoIt) {
    struct Case {
        float step;
        bool falls;
    };
    // A small step of 0.3 m is simply followed, while a large one counts as a fall in either
    // direction, so a part 1.5 m higher triggers it as well.
    for (const Case& c : {Case{0.3f, false}, Case{-3.0f, true}, Case{1.5f, true}}) {
        SCOPED_TRACE(c.step);
        // A fresh scene for each case, so the nodes raised or lowered in one do not add to the
        // next.
        sim.reset();
        PersScript& p = StartRunning();
        TrackParentScript& track = Track();
        ASSERT_GE(track.splineComputers.size(), 3u);
        SplineComputer& second = *track.splineComputers[1].Get();
        Transform& nodes = *second.nodesParent.Get();
        nodes.SetPosition(nodes.position() + glm::vec3(0.0f, c.step, 0.0f));
        // The spline has to be rebuilt after its nodes move, so that its samples carry the new
        // height.
        second.Rebuild();
        p.SetNewOverallDistanceImmediately(track.lengths[0] - 0.5f);
        float heightBefore = p.carrier()->position().y;
        for (int i = 0; i < 120 && p.thisTrackIndex == 0; ++i) {
            // Read before each tick, so when the loop ends it holds the last height on the old
            // part.
            heightBefore = p.carrier()->position().y;
            Tick(1);
        }
        ASSERT_EQ(p.thisTrackIndex, 1);
        EXPECT_EQ(p.fallForwardB, c.falls);
        // Accepts either form, since the animator may already have used up the trigger and entered
        // the state within the same tick.
        EXPECT_EQ(p.animator->IsTriggerSet("Fall") || p.animator->IsInState("Fall"), c.falls);
        if (!c.falls) continue;
        EXPECT_GE(p.fallForwardCurrentSpeed, 11.5f) << "a fall starts at 12 m/s at least";
        EXPECT_NEAR(p.carrier()->position().y, heightBefore, 0.05f) << "it leaves from the old height";
        for (int i = 0; i < 240 && p.fallForwardB; ++i) Tick(1);
        EXPECT_FALSE(p.fallForwardB) << "it lands on the new part";
        SplineFollower& f = *p.splineFollower.Get();
        // During the fall the height is not the follower's; after landing it must be again, with
        // the carrier at the sample's height plus the offset.
        EXPECT_TRUE(f.applyHeight);
        EXPECT_NEAR(p.carrier()->position().y, f.lastSample.position.y + f.offset.y, 0.05f);
    }
}

// The crawl clip walks the hips forward; the late tick turns that into distance and resets them.
TEST_F(RunnerPoseTest, ACrawlAdvancesByTheHipsTheClipWalks) {
    PersScript& p = StartRunning();
    p.injuredB = p.crowlB = true;
    p.animator->SetBool("CrowlB", true);
    // Gives the animator half a second to reach the crawl state, so the measured stretch contains
    // crawling only.
    Tick(30);
    ASSERT_TRUE(p.animator->IsInState("Crawl"));
    const float start = p.overallDistance;
    float maxStep = 0.0f;
    for (int i = 0; i < 120; ++i) {
        const float before = p.overallDistance;
        Tick(1);
        maxStep = std::max(maxStep, p.overallDistance - before);
        EXPECT_FLOAT_EQ(p.dizzyBoneZToRead->localPosition().z, 0.0f) << "the hips are put back every frame";
    }
    // 2 s at 1.4 cycles a second, each 0.28 m of hips, read at "Crowl Speed" 205 / 100.
    EXPECT_NEAR(p.overallDistance - start, 2.0f * 1.4f * 0.28f * p.crowlAnimationK, 0.25f);
    // Guards the clip's loop: hips jumping back a whole 0.28 m cycle, scaled by 2.05, would show
    // as a step of about 0.57 m, while an average step is near 0.013 m.
    EXPECT_LE(maxStep, 0.3f);
    EXPECT_GT(maxStep, 0.0f);
}

}  // namespace
}  // namespace holdrun::testing
