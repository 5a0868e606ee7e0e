// Track actions on real frames of the game scene: the dispatch by name, the stop in front of a
// closed obstacle, the forward fall, the platforms, the narrow run, and a held runner taken
// through every action of a test track to its finish.
#include "RaceFixture.h"
#include "boosts/InvincibilityManager.h"
#include "camera/CameraSetter.h"
#include "camera/CameraSetterManager.h"
#include "effects/ColorScheme.h"
#include "platform/anim/SplineComputer.h"
#include "platform/anim/SplineMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "play/LevelOverride.h"
#include "play/SavedKeys.h"
#include "track/ObstacleScript.h"
#include "track/StartSaverScript.h"
#include "track/TrackActions.h"
#include "track/TrackLoader.h"
#include "track/TrackParentScript.h"
#include "track/obstacles/PlatformsScript.h"

namespace holdrun::testing {
namespace {

// Puts single actions, obstacles and falls in front of a runner that is already racing. The
// helpers edit the live track lists of the current scene, so they work only after StartRunning has
// brought that scene up.
class TrackActionRunTest : public RaceFixture {
  protected:
    // The override is static and outlives the test, so it goes back to -1 before the base fixture
    // is torn down.
    void TearDown() override {
        LevelOverride::trackIndex = -1;
        RaceFixture::TearDown();
    }
    // Quick start has to be stored before Start. The loop then gives the race up to 600 frames,
    // ten seconds, to begin. The bots are slowed with factor 0 only once it runs, which leaves the
    // player to act without them. The returned reference belongs to the current scene and must not
    // be used after the simulator is reset.
    PersScript& StartRunning() {
        Preferences::SetInt(keys::QuickStart, 1);
        Start(SimPolicy::Hold);
        GameManager& gm = EnterGameScene();
        for (int i = 0; i < 600 && !gm.gameStarted; ++i) sim->Frame();
        EXPECT_TRUE(gm.gameStarted);
        sim->Frame();
        SlowBots(gm, 0.0f);
        return *PersScript::playerPersScript.Get();
    }
    // Steps the engine directly instead of going through sim->Frame(). A step is a sixtieth of a
    // second, so Tick(30) is half a second.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) sim->engine().Tick(SimRunner::kFrameStep);
    }
    // A holder put next in the runner's list, `ahead` metres in front of it.
    static CameraSetter& Holder(PersScript& p, std::string_view action, float ahead, float stretch = 0.0f) {
        // The holder's end is its start plus the stretch: 1 m ahead with a stretch of 30 ends 31 m
        // ahead of the runner. With a stretch of 0 it starts and ends at one distance.
        TrackParentScript& t = *TrackParentScript::trackParentScript.Get();
        auto* h = Engine::Get().CreateGameObject("Test Holder")->AddComponent<CameraSetter>();
        h->action = action;
        h->trueDistance = h->startDistance = p.overallDistance + ahead;
        h->endDistanceOffset = stretch;
        h->endDistance = h->trueDistance + stretch;
        // Holders and distances are parallel lists, so both take the new entry at the same index.
        // Nothing is sorted here: a caller should keep `ahead` shorter than the way to the track's
        // next action, or the distances fall out of order. A second call before the runner moves
        // on lands in front of the first.
        const auto at = t.actionsHolders.begin() + p.actionIndex;
        t.actionsHolders.insert(at, h);
        t.actionsDistances.insert(t.actionsDistances.begin() + p.actionIndex, h->startDistance);
        return *h;
    }
    // Counts exact matches in the runner's record of performed actions; a name that was passed
    // without being performed is not in it.
    static size_t Count(const PersScript& p, std::string_view action) {
        return static_cast<size_t>(std::count(p.performedActions.begin(), p.performedActions.end(), action));
    }
};

TEST_F(TrackActionRunTest, EveryActionATrackMayNameHasItsRow) {
    const auto rows = PersScript::PerformableActions();
    // The check goes one way: each name a track may use needs a row, while a row that no track can
    // name is not reported.
    for (std::string_view a : TrackActions::All())
        EXPECT_NE(std::find(rows.begin(), rows.end(), a), rows.end()) << a;
}

TEST_F(TrackActionRunTest, AnEventActionRunsOnceAStretchActionWaitsForItsHolderAndAnUnknownNameDoesNothing) {
    PersScript& p = StartRunning();
    // Indices are compared with this one because the runner may already have passed actions of the
    // real track.
    const int start = p.actionIndex;

    // An event action: performed on the frame it is reached, and never again.
    p.mayJump = true;
    Holder(p, "Block Jump", 1.0f);
    Tick(20);
    EXPECT_FALSE(p.mayJump);
    EXPECT_EQ(p.actionIndex, start + 1);
    // The flag is set back by hand: if the action ran a second time, it would turn false again.
    p.mayJump = true;
    Tick(20);
    EXPECT_TRUE(p.mayJump) << "an event action is not performed again";
    EXPECT_EQ(Count(p, "Block Jump"), 1u);

    // A stretch action whose obstacle is not dangerous yet is held and retried every frame.
    CameraSetter& trap = Holder(p, "TrapFall", 1.0f, 30.0f);
    Engine::Get().CreateGameObject("Water Level")->transform()->SetPosition({0.0f, -20.0f, 0.0f});
    trap.actionTargetTr = Engine::Get().Find("Water Level")->transform();
    trap.actionIsActive = false;
    Tick(30);
    EXPECT_EQ(p.actionHolder.Get(), &trap);
    EXPECT_FALSE(p.trapFallB);
    trap.actionIsActive = true;
    Tick(1);
    EXPECT_TRUE(p.trapFallB) << "caught the first frame its holder is active";
    EXPECT_TRUE(p.trappedB);
    EXPECT_EQ(Count(p, "TrapFall"), 1u);
    EXPECT_EQ(p.actionIndex, start + 1) << "a stretch action holds the index until its end";

    // Events at one distance: the index moves on by one a frame.
    p.trapFallB = p.trappedB = false;
    p.SwitchParentPhysicsOff();
    p.actionHolder.Reset();
    ++p.actionIndex;
    const int before = p.actionIndex;
    // Both go in at the same index, so "Moonwalk", inserted last, stands first. The first frame
    // passes the unknown name and the second performs "Unblock Jump", which is why mayJump is
    // checked only after both.
    Holder(p, "Unblock Jump", 0.0f);
    Holder(p, "Moonwalk", 0.0f);
    p.mayJump = false;
    Tick(1);
    EXPECT_EQ(p.actionIndex, before + 1);
    Tick(1);
    EXPECT_EQ(p.actionIndex, before + 2) << "an unknown name is passed like any other";
    EXPECT_TRUE(p.mayJump);
    EXPECT_EQ(Count(p, "Moonwalk"), 0u);
}

TEST_F(TrackActionRunTest, ARunnerReachingAClosedObstacleWaitsUntilItOpens) {
    PersScript& p = StartRunning();
    CameraSetterManager& m = *p.cameraSetterManager.Get();
    // The door is added behind the manager's back, at the front of both of its parallel lists.
    // Only then is the runner's index set to 0 and GetNextObstacle called, so that the runner
    // takes up this door and not the one it had already chosen.
    auto* o = Engine::Get().CreateGameObject("Closed Door")->AddComponent<ObstacleScript>();
    o->closed = true;
    o->closeDistance = 1.5f;
    o->endOffset = 1.0f;
    const float d = p.overallDistance + 10.0f;
    m.obstaclesScripts.insert(m.obstaclesScripts.begin(), o);
    m.obstaclesDistances.insert(m.obstaclesDistances.begin(), d);
    p.thisObstacleIndex = 0;
    p.GetNextObstacle();

    Tick(120);
    EXPECT_TRUE(p.obstacleIsClosed);
    // With the door 10 m ahead and a close distance of 1.5, the runner has to stop between 8.5 and
    // 10 m from where it was.
    EXPECT_GT(p.overallDistance, d - 1.5f);
    EXPECT_LT(p.overallDistance, d);
    // Taken after two seconds, when the runner has come to rest; two more seconds must not move it
    // at all, so even a slow creep fails.
    const float waiting = p.overallDistance;
    Tick(120);
    EXPECT_FLOAT_EQ(p.overallDistance, waiting) << "held while it stays closed";

    o->closed = false;
    Tick(60);
    EXPECT_FALSE(p.obstacleIsClosed);
    // The end offset is 1 m, so this distance lies beyond the end of the door.
    EXPECT_GT(p.overallDistance, d + 1.0f) << "runs on once it opens";
}

TEST_F(TrackActionRunTest, AForwardFallStartsWithinItsSpeedBoundsAndSlowsDown) {
    PersScript& p = StartRunning();
    // The falls cross a blade, which would cut the runner and hand its speed to the crawl.
    InvincibilityManager::_isInvincibilityActive = true;
    // Clear of the start platform, whose collider would catch the fall at once.
    p.SetNewOverallDistanceImmediately(StartSaverScript::kHandOverDistance + 12.0f);
    struct Case {
        float speed, start;
    };
    // The start speed is the running speed held between 12 and 100: 3 is raised to 12, 30 stays as
    // it is and 500 is cut to 100. Each fall starts from where the one before it landed.
    for (const Case c : {Case{3.0f, 12.0f}, Case{30.0f, 30.0f}, Case{500.0f, 100.0f}}) {
        SCOPED_TRACE(c.speed);
        p.thisSpeed = c.speed;
        p.FallForward();
        EXPECT_FLOAT_EQ(p.fallForwardCurrentSpeed, c.start);
        EXPECT_TRUE(p.fallForwardB);
        Tick(3);
        ASSERT_TRUE(p.fallForwardB) << "still in the air";
        // Three frames are 0.05 s, so the speed must have dropped by 0.05 times the deceleration.
        // The fall must still be going on, or the value would no longer be that of a falling
        // runner.
        EXPECT_NEAR(p.fallForwardCurrentSpeed,
                    c.start - 3.0f * p.fallForwardDeceleration * SimRunner::kFrameStep, 1e-3f);
        for (int i = 0; i < 300 && p.fallForwardB; ++i) Tick(1);
        EXPECT_FALSE(p.fallForwardB) << "lands on the road";
        // The fall hands the body to physics; being kinematic again shows that landing took it
        // back.
        EXPECT_TRUE(p.parentRigidbody->isKinematic);
    }
    InvincibilityManager::_isInvincibilityActive = false;
}

// Off a ledge with nothing below: the player falls on, its fall never turning into a run
// backwards, until the bots' finish ends the level.
TEST_F(TrackActionRunTest, AForwardFallThatFindsNoGroundFallsOnUntilTheLevelIsLost) {
    PersScript& p = StartRunning();
    GameManager& gm = *GameManager::gameManager.Get();
    // The fall crosses a blade, which would cut the runner and hand its speed to the crawl.
    InvincibilityManager::_isInvincibilityActive = true;
    p.SetNewOverallDistanceImmediately(StartSaverScript::kHandOverDistance + 12.0f);
    // Two things could catch the fall, the road itself and the colliders on the ground layer. One
    // gap from -1 to a million metres opens the whole road and the colliders are switched off,
    // both before the fall begins.
    for (auto& road : TrackParentScript::trackParentScript->splineMeshes)
        if (SplineMesh* m = road.Get()) m->gaps = {{-1.0f, 1e6f}};
    for (Collider* c : Registry<Collider>::All())
        if (c->gameObject()->layer() == Layers::kGround) c->SetEnabled(false);
    // StartRunning stopped the bots. They need their speed back here, because it is their finish
    // that loses the level.
    SlowBots(gm, 1.0f);
    p.FallForward();
    float furthest = p.overallDistance;
    // At most two minutes of race. The furthest distance so far is carried along, so a step back
    // in any frame fails at once, with a millimetre allowed for rounding.
    for (int i = 0; i < 60 * 120 && !gm.lose && !gm.win; ++i) {
        Tick(1);
        ASSERT_GE(p.overallDistance, furthest - 1e-3f) << "the fall ran backwards";
        furthest = std::max(furthest, p.overallDistance);
        if (gm.lose) break;
    }
    EXPECT_TRUE(p.fallForwardB) << "landed on nothing";
    EXPECT_GE(p.fallForwardCurrentSpeed, 0.0f);
    EXPECT_TRUE(gm.lose);
    InvincibilityManager::_isInvincibilityActive = false;
}

TEST_F(TrackActionRunTest, PlatformsShuttleInOppositePhasesBetweenStartAndFinish) {
    StartRunning();
    Engine& e = Engine::Get();
    GameObject* root = e.CreateGameObject("Platforms");
    auto* script = root->AddComponent<PlatformsScript>();
    script->platformDiff = 1.0f;
    script->time_ = 4.0f;
    script->moveCurve = AnimationCurve::Linear();
    // Children 0 to 2 are the platforms. Child 4 is put at 18 m as the finish, which leaves child
    // 3 as the start.
    for (int i = 0; i < 5; ++i)
        e.CreateGameObject("Slot " + std::to_string(i), root->transform())->AddComponent<SplinePositioner>();
    root->transform()->GetChild(4)->gameObject()->GetComponent<SplinePositioner>()->distance = 18.0f;
    // The script takes up its slots in this frame, so the children and the finish distance have to
    // be in place before it.
    Tick(1);
    // Slots of 18 / 3 = 6 m, a travel of 6 - 4 = 2 m from a base 2 m past the start.
    struct Case {
        int platform;
        float t, distance;
    };
    // With a linear curve, 2 m in 4 s is half a metre a second. Platform 1 has its base at 6 + 2 =
    // 8 m and stands at 8.5 after one second and 9.5 after three. Platform 0 starts at 3 m and
    // moves the other way, to 2.5 after one second.
    for (const Case c : {Case{0, 0.0f, 3.0f}, Case{1, 0.0f, 8.0f}, Case{2, 0.0f, 15.0f}, Case{0, 1.0f, 2.5f},
                         Case{1, 1.0f, 8.5f}, Case{2, 2.0f, 14.0f}, Case{1, 3.0f, 9.5f}}) {
        SCOPED_TRACE(::testing::Message() << "platform " << c.platform << " at " << c.t << " s");
        EXPECT_NEAR(script->PlatformDistance(c.platform, c.t), c.distance, 1e-4f);
    }
    Tick(1);
    // The formula was checked above for chosen times; here the positioners in the scene must agree
    // with it at the script's own timer.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(script->platforms[static_cast<size_t>(i)]->distance,
                    script->PlatformDistance(i, script->timer), 1e-4f);
}

TEST_F(TrackActionRunTest, TheLaneNarrowsForEveryBotAndForThePlayerOnlyOnABossLevel) {
    PersScript& player = StartRunning();
    GameManager& gm = *GameManager::gameManager.Get();
    PersScript* bot = nullptr;
    // The bot must run off the centre line, because the sign of its offset decides on which side
    // the narrow line lies.
    for (auto& r : gm.persScripts)
        if (r && r->PlayAsBot && r->followerOffset.x != 0.0f) bot = r.Get();
    ASSERT_TRUE(bot);
    struct Case {
        PersScript* runner;
        bool boss, narrows;
    };
    for (const Case c : {Case{&player, false, false}, Case{&player, true, true}, Case{bot, false, true}}) {
        SCOPED_TRACE(::testing::Message() << c.runner->persName << (c.boss ? " on a boss level" : ""));
        gm.bossLevel = c.boss;
        // The player is tried twice and the flag stays on the runner, so it is cleared before each
        // case.
        c.runner->narrowRunB = false;
        CameraSetter& h = Holder(*c.runner, "Start Narrow Run", 0.0f);
        h.narrowRunTargetX = 0.5f;
        // The end of the narrow run is given as another holder's transform: its distance, 10 m on,
        // is what has to arrive in endNarrowDistance.
        auto* end = Engine::Get().CreateGameObject("Narrow End")->AddComponent<CameraSetter>();
        end->trueDistance = h.trueDistance + 10.0f;
        h.actionTargetTr = end->transform();
        // Called directly and not through the dispatch, so the result depends on the runner and
        // the boss flag alone.
        c.runner->StartNarrowRun(h);
        EXPECT_EQ(c.runner->narrowRunB, c.narrows);
        if (!c.narrows) continue;
        EXPECT_FLOAT_EQ(c.runner->endNarrowDistance, h.trueDistance + 10.0f);
        // 12 m from the holder is 2 m past the end, where the move to the narrow line is complete:
        // a runner on the left must stand at -0.5, one on the right at 0.5.
        c.runner->SetNewOverallDistanceImmediately(h.trueDistance + 12.0f);
        Tick(1);
        const float side = c.runner->followerOffset.x >= 0.0f ? 1.0f : -1.0f;
        EXPECT_NEAR(c.runner->splineFollower->offset.x, side * 0.5f, 1e-3f)
            << "past the end, on the narrow line";
    }
}

// One straight run with a stretch for every action of running, falling, swimming and platforms.
constexpr const char* kActionsTrack = R"({
  "name": "Actions",
  "parts": [{
    "name": "All Actions",
    "normalizeY": false,
    "points": [[0, 0, 0], [0, 0, 150], [0, -3, 152], [0, -3, 280]],
    "markers": [
      {"distance": 10, "action": "Slide", "regionMaxSpeed": 14, "regionAccTime": 1,
       "obstacle": {"kind": "chute"}},
      {"distance": 23, "action": "Land"},
      {"distance": 39, "action": "JumpOver", "regionMaxSpeed": 10, "regionAccTime": 0.2,
       "obstacle": {"kind": "cushion"}},
      {"distance": 59.5, "obstacle": {"kind": "water", "settings": {"length": 32, "surfaceHeight": -1.6}}},
      {"distance": 60, "action": "TrapFall", "endDistanceOffset": 3,
       "obstacle": {"kind": "trap_door", "settings": {"fallDepth": 1.6}}},
      {"distance": 62, "action": "WaterSplash"},
      {"distance": 64, "action": "Swim"},
      {"distance": 88, "action": "Unswim"},
      {"distance": 90, "action": "Untrap"},
      {"distance": 110, "action": "StartPlatforms", "obstacle": {"kind": "platforms"}},
      {"distance": 111, "action": "Block Jump"},
      {"distance": 112, "action": "Change Camera Near Clipping Plane", "actionFloat": 0.2},
      {"distance": 128, "action": "EndPlatforms"},
      {"distance": 129, "action": "Unblock Jump"},
      {"distance": 150, "action": "FallForward", "obstacle": {"kind": "ledge"}},
      {"distance": 190, "action": "Restart Obstacle", "actionTarget": 200},
      {"distance": 200, "obstacle": {"kind": "hammer"}},
      {"distance": 220, "action": "Start Narrow Run", "obstacle": {"kind": "narrow_run"}}
    ]
  }, {
    "name": "Finish Stretch",
    "points": [[0, 0, 0], [0, 0, 60]]
  }],
  "finish": {"distance": 40}
})";

TEST_F(TrackActionRunTest, AHeldRunnerGoesThroughEveryActionOfATrackToItsFinish) {
    std::vector<std::string> errors;
    std::optional<TrackData> track = TrackLoader::Parse("actions.json", kActionsTrack, errors);
    ASSERT_TRUE(track) << (errors.empty() ? "" : errors.front());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(track->warnings.empty()) << track->warnings.front();
    // The library takes over the parsed track and returns its index. The override has to be set
    // before Start for the race to be run on this track.
    LevelOverride::trackIndex = ContentLibrary::AddTrack(std::move(*track));
    SimRunner& s = Start(SimPolicy::Hold);
    std::vector<std::string> performed;
    const SimLevelResult r = s.PlayLevel();
    ASSERT_FALSE(r.stuck);
    EXPECT_EQ(r.trackName, "Actions");
    ASSERT_FALSE(r.actions.empty());
    for (const auto& [runner, actions] : r.actions)
        if (runner == r.finishOrder.front() || runner == "You") performed = actions;
    // The order is that of the marker distances, from "Slide" at 10 to "Restart Obstacle" at 190.
    // The markers for the water and the hammer carry no action and leave no entry, and "Start
    // Narrow Run" at 220 is absent because the player does not narrow its lane here.
    const std::vector<std::string> expected = {"Slide",
                                               "Land",
                                               "JumpOver",
                                               "TrapFall",
                                               "WaterSplash",
                                               "Swim",
                                               "Unswim",
                                               "Untrap",
                                               "StartPlatforms",
                                               "Block Jump",
                                               "Change Camera Near Clipping Plane",
                                               "EndPlatforms",
                                               "Unblock Jump",
                                               "FallForward",
                                               "Restart Obstacle"};
    EXPECT_EQ(performed, expected) << "the player outside a boss level keeps its lane";
}

// A marker that changes the colour scheme, reached by the player: at once, or over its time, the
// water fades toward the dry environment while the floor keeps the level's own.
TEST_F(TrackActionRunTest, AColourChangeMarkerTurnsTheWaterTowardItsEnvironmentOverItsTime) {
    // A change of one second is half done after 30 frames. For a change time of 0 there is no half
    // way, and that check is skipped.
    const struct {
        float changeTime;
        int framesToHalf;
    } cases[] = {{0.0f, 0}, {1.0f, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changeTime);
        PersScript& p = StartRunning();
        ColorScheme& scheme = *ColorScheme::instance.Get();
        const int dry = 1;  // the content's environment without water
        ASSERT_FALSE(ContentLibrary::Environments().environments[dry].hasWater);
        ASSERT_NE(scheme.firstEnv, dry);
        // Copied before the marker is reached, to compare with after the change.
        const glm::vec4 floor = scheme.refMaterialFloor->color();
        // The action name is empty, so the holder brings nothing but the change of setting.
        CameraSetter& h = Holder(p, "", 0.5f);
        h.changeSetting = true;
        h.targetSettingIndex = dry;
        h.changeTime = c.changeTime;
        // The frames are counted from the moment the scheme takes up its new target, not from
        // placing the marker, so the run up to it does not disturb the timing.
        for (int i = 0; i < 60 && scheme.secondEnv != dry; ++i) Tick();
        ASSERT_EQ(scheme.secondEnv, dry);
        auto alpha = [&] { return scheme.refMaterialWater->GetColor("_DepthGradientShallow").a; };
        // Full strength is read from the environment's own material, because the shared reference
        // material is the one being faded.
        const float full =
            scheme.materialWater[static_cast<size_t>(scheme.firstEnv)]->GetColor("_DepthGradientShallow").a;
        if (c.framesToHalf > 0) {
            Tick(c.framesToHalf);
            EXPECT_NEAR(alpha(), full * 0.5f, full * 0.1f) << "half way through the change";
        }
        // The second half and two frames to spare: 62 frames in all for the one-second change, two
        // for the immediate one.
        Tick(c.framesToHalf + 2);
        EXPECT_NEAR(alpha(), 0.0f, 1e-4f) << "the water has faded out";
        EXPECT_EQ(scheme.refMaterialFloor->color(), floor) << "the floor keeps the level's environment";
        // Ends this race so that the next case starts in a fresh scene; the references taken above
        // are not valid beyond this point.
        sim.reset();
    }
}

}  // namespace
}  // namespace holdrun::testing
