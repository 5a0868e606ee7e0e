// The jump variant on real levels of its own tracks: the first tap runs, later taps jump while a
// jump is allowed, release does nothing; the tutorial stops time at its checkpoints; and the
// player's run events and the carrier's own gravity on any level.
#include <functional>
#include <string>
#include <vector>

#include "../play/RaceFixture.h"
#include "bots/LevelObstacleSettings.h"
#include "camera/CameraSetter.h"
#include "camera/CameraSetterManager.h"
#include "effects/EmojisManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/physics/Rigidbody.h"
#include "play/JumpTutorialHelper.h"
#include "play/LevelOverride.h"
#include "track/JumpTrigger.h"
#include "track/ObstacleScript.h"
#include "track/TrackLoader.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {
namespace {

// Runs whole simulated races frame by frame and compares the runner's flags, distance and animator
// state with what each step should leave. StartLevel writes the LevelOverride statics, starts the
// simulation, enters the game scene and waits for the race to begin; Tap, Frames and RunUntil then
// advance that same simulation. The order matters, because Player and the predicates read through
// objects that exist only once a scene is entered. Runner state is often set by hand to isolate
// one rule, and the checkpoint parsing test needs no race at all.
constexpr int kMeadowRun = 1;
constexpr int kHopLane = 6;  // the tutorial
constexpr int kPillowPass = 7;
const glm::vec2 kTapPoint(540.0f, 576.0f);

// Dereferences the handle unchecked, so call it only after a level has been entered. The tests
// keep the reference across frames, but it must not be used once sim has been reset.
PersScript& Player() {
    return *PersScript::playerPersScript.Get();
}

// Reads the animator, not the mayJump flag, and the two can differ: late in a jump this is still
// true while the next jump is already allowed. A runner without an animator counts as not jumping.
bool Jumping(const PersScript& r) {
    return r.animator && r.animator->IsInState("Running_Jump_2");
}

class JumpVariantTest : public RaceFixture {
  protected:
    // The overrides and the log sink are static and would carry over into the next test. The sink
    // has to go in any case, because the one a test installs captures a local vector by reference.
    void TearDown() override {
        LevelOverride::trackIndex = -1;
        LevelOverride::startDistance = 0.0f;
        Log::SetSink(nullptr);
        RaceFixture::TearDown();
    }

    // A level on `track`; the scripted finger only starts the race, the test taps after that.
    GameManager& StartLevel(int track, float distance = 0.0f) {
        // Both overrides are written before Start, so they are in place when the game scene is
        // built.
        LevelOverride::trackIndex = track;
        LevelOverride::startDistance = distance;
        Start(SimPolicy::Release);
        GameManager& gm = EnterGameScene();
        game = &gm;
        // EXPECT rather than ASSERT, since gtest's fatal checks return without a value and this
        // method returns a reference. A race that fails to begin within 600 frames is reported and
        // the test still goes on.
        EXPECT_TRUE(RunUntil([&] { return game->gameStarted; }, 60 * 10));
        Frames(2);
        return gm;
    }

    // Tests the predicate before each frame and once more after the last, so a condition that
    // already holds costs no frame. Inside the loop an empty game handle also ends the wait with
    // true, before the predicate can read through it; true therefore does not by itself prove that
    // the condition was met.
    bool RunUntil(const std::function<bool()>& done, int frames = 60 * 30) {
        for (int i = 0; i < frames; ++i) {
            if (!game || done()) return true;
            sim->Frame();
        }
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) sim->Frame();
    }
    // Down on one frame, up on the next, as a quick finger.
    void Tap() {
        // Queued input is taken up by the frame that follows, so press and release each need their
        // own. A tap thus costs two frames, and a check made after it sees the state after the
        // release.
        Input::QueuePointer(true, kTapPoint);
        sim->Frame();
        Input::QueuePointer(false, kTapPoint);
        sim->Frame();
    }

    // A handle rather than a reference, so that RunUntil can ask whether the game is still there.
    Handle<GameManager> game;
};

// ---------------------------------------------------------------- taps on a jump track

TEST_F(JumpVariantTest, EveryRunnerOfAJumpTrackPlaysTheVariantAndTheStartTapRuns) {
    GameManager& gm = StartLevel(kPillowPass);
    for (auto& h : gm.persScripts) {
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->jumpGameplay) << h->persName;
        EXPECT_FLOAT_EQ(h->thisBendMultiplier, 0.3f) << h->persName;
    }
    // The level controller did not press for the player: the tap that started the race did.
    PersScript& p = Player();
    EXPECT_TRUE(p.mouseHolded);
    // The starting tap was spent on running: the runner may still jump and is not in the air.
    EXPECT_TRUE(p.mayJump);
    EXPECT_FALSE(Jumping(p));
    Frames(30);
    EXPECT_GT(p.overallDistance, 1.0f);
}

TEST_F(JumpVariantTest, LaterTapsJumpOnlyWhileAllowedAndReleaseIsIgnored) {
    StartLevel(kPillowPass);
    PersScript& p = Player();
    Frames(20);

    // The steps form one sequence, each beginning in the state the previous one left, so their
    // order cannot be changed. Jumping and mayJump are expected separately because they change at
    // different moments: the clip allows the next jump (true, true) before the runner is back on
    // its feet (false, true).
    struct Step {
        const char* what;
        std::function<void()> act;
        bool jumping;
        bool mayJump;
    };
    float jumpClock = 0.0f;
    const std::vector<Step> steps = {
        {"a tap while running jumps", [&] { Tap(); }, true, false},
        {"a tap in the air does nothing",
         [&] {
             // Sampled before the second tap, so the final check shows that the first jump was
             // already under way when that tap arrived.
             jumpClock = p.animator->stateTime;
             Tap();
         },
         true, false},
        {"release in the air changes nothing",
         [&] {
             Input::QueuePointer(true, kTapPoint);
             sim->Frame();
             Input::QueuePointer(false, kTapPoint);
             // The release is also given straight to the runner, so the step does not depend on
             // the queued pointer alone.
             p.TouchUp();
             sim->Frame();
         },
         true, false},
        {"the clip opens the next jump before landing", [&] { RunUntil([&] { return p.mayJump; }, 60); },
         true, true},
        {"the runner lands running", [&] { RunUntil([&] { return !Jumping(p); }, 60); }, false, true},
        {"a tap jumps again", [&] { Tap(); }, true, false},
    };
    for (const Step& s : steps) {
        // The runner counts as held after every step, the releases included; that is what keeps it
        // running on this variant without a finger down.
        s.act();
        EXPECT_EQ(Jumping(p), s.jumping) << s.what;
        EXPECT_EQ(p.mayJump, s.mayJump) << s.what;
        EXPECT_TRUE(p.mouseHolded) << s.what;
    }
    // The taps in the air restarted nothing: one jump ran its course before the second.
    EXPECT_GT(jumpClock, 0.0f);
}

TEST_F(JumpVariantTest, BlockAndUnblockJumpActionsGateTheTap) {
    StartLevel(kPillowPass);
    PersScript& p = Player();
    Frames(10);
    // A bare object with a CameraSetter plays the part of a track marker; only its action string
    // is filled in before it is handed to PerformAction.
    GameObject* holderGO = sim->engine().CreateGameObject("Action Holder");
    auto* holder = holderGO->AddComponent<CameraSetter>();
    const struct {
        const char* action;
        bool mayJumpAfter;
        bool tapJumps;
    } kCases[] = {
        {"Block Jump", false, false},
        {"Unblock Jump", true, true},
    };
    for (const auto& c : kCases) {
        // Each case begins on the ground, so a jump seen after the tap can only come from that
        // tap. The order of the cases matters too: the blocked tap leaves mayJump false, which is
        // what lets the second case show that "Unblock Jump" turns it on again.
        RunUntil([&] { return !Jumping(p); }, 60);
        holder->action = c.action;
        p.PerformAction(*holder);
        EXPECT_EQ(p.mayJump, c.mayJumpAfter) << c.action;
        Tap();
        EXPECT_EQ(Jumping(p), c.tapJumps) << c.action;
    }
}

// The scripted players a level designer balances with, and the bots: each jumps at the jump
// triggers ahead of the cushions, low blades and trap doors.
TEST_F(JumpVariantTest, TheTimingFingerAndTheBotsJumpAtTheTriggers) {
    // StartLevel is not used here because it fixes the Release policy, while this race needs the
    // finger that plays by itself.
    LevelOverride::trackIndex = kPillowPass;
    Start(SimPolicy::Timing);
    game = &EnterGameScene();
    ASSERT_TRUE(RunUntil([&] { return game->gameStarted; }, 60 * 10));
    PersScript& p = Player();
    const auto* m = game->cameraSetterManager.Get();
    ASSERT_NE(m, nullptr);
    constexpr float kStretch = 150.0f;
    int triggers = 0;
    // The two lists are parallel: the distance at index i belongs to the obstacle at index i. Only
    // obstacles in the first 150 m that carry a JumpTrigger somewhere below them are counted.
    for (size_t i = 0; i < m->obstaclesScripts.size(); ++i)
        if (m->obstaclesDistances[i] < kStretch &&
            m->obstaclesScripts[i]->gameObject()->GetComponentInChildren<JumpTrigger>())
            ++triggers;
    // Without a minimum, a stretch with no triggers would pass the later comparison as 0 == 0.
    ASSERT_GE(triggers, 5);
    int jumps = 0;
    bool was = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const bool now = Jumping(p);
            // Counts the change from running to jumping, so a jump lasting many frames adds one.
            // The comparison with the triggers then catches a missed jump as well as a needless
            // one.
            jumps += now && !was;
            was = now;
            return p.overallDistance > kStretch;
        },
        60 * 40));
    EXPECT_EQ(jumps, triggers);
    int botJumps = 0;
    for (auto& h : game->persScripts)
        if (h->PlayAsBot) botJumps += h->bot.jumpPresses;
    // The bots are judged by their presses, summed over all of them, and only against a lower
    // bound.
    EXPECT_GE(botJumps, 4);
}

// A runner who falls through a trap of the jump variant lands on the floor under it and runs on,
// and stays on it with the door still open above until it climbs out at "Untrap".
TEST_F(JumpVariantTest, ATrapFallOntoAnUnderFloorEndsOnTheFeetAtFullSpeed) {
    LevelOverride::trackIndex = kPillowPass;
    const auto& track = *ContentLibrary::Tracks()[kPillowPass];
    // Marker distances are measured from the start of their own part, so the length of the first
    // part is added to get a distance along the whole track. The race then starts 6 m before the
    // trap.
    const float gapAt = track.parts[0].length + track.parts[1].markers[0].distance;
    StartLevel(kPillowPass, gapAt - 6.0f);
    PersScript& p = Player();
    CameraSetter* trap = nullptr;
    for (const auto& h : TrackParentScript::trackParentScript->actionsHolders)
        if (h && h->action == "TrapFall") {
            trap = h.Get();
            break;
        }
    ASSERT_NE(trap, nullptr);
    ASSERT_NE(trap->actionTargetTr.Get(), nullptr);
    const float floorY = trap->actionTargetTr->position().y;
    // Called inside each predicate, so the trap is switched on again before every frame. That
    // keeps the door open above the runner after it has landed, which is the condition under which
    // it must not fall a second time.
    const auto doorOpen = [&] { trap->actionIsActive = true; };
    ASSERT_TRUE(RunUntil([&] { return doorOpen(), p.trapFallB; }, 60 * 5)) << "the open door drops it";
    ASSERT_TRUE(RunUntil([&] { return doorOpen(), !p.trapFallB; }, 120));
    // Two flags follow the trap: trapFallB lasts only for the drop, while trappedB stays set from
    // then until the runner is out again.
    EXPECT_TRUE(p.trappedB) << "below the road until Untrap";
    EXPECT_NEAR(p.carrier()->position().y, floorY, 0.01f);
    const float landedAt = p.overallDistance;
    int fellAgain = 0, swam = 0, slowed = 0;
    // Each counter adds one for every frame in which its condition holds, so a fault lasting a
    // single frame is enough to fail the zero checks below.
    ASSERT_TRUE(RunUntil(
        [&] {
            doorOpen();
            fellAgain += p.trapFallB;
            swam += p.swimB || p.animator->IsInState("Swim");
            slowed += p.targetSpeed != p.maxSpeed;
            return !p.trappedB;
        },
        60 * 10));
    EXPECT_EQ(fellAgain, 0);
    EXPECT_EQ(swam, 0);
    EXPECT_EQ(slowed, 0) << "frames below full speed";
    EXPECT_GT(p.overallDistance, landedAt + 2.0f) << "running on along the floor";
}

// The floor under a trap door lies below a road that is only open over the door, so a runner who
// fell is lifted back onto the road once past the door and landed, never carried on inside the
// road, wherever along the door it fell.
TEST_F(JumpVariantTest, ARunnerWhoFellThroughATrapDoorIsBackOnTheRoadJustPastIt) {
    const auto& track = *ContentLibrary::Tracks()[kPillowPass];
    const TrackMarkerData& door = track.parts[1].markers[0];
    ASSERT_TRUE(door.obstacle.has_value());
    const auto opening = door.obstacle->kindType->RoadOpening(*door.obstacle->settings);
    ASSERT_TRUE(opening.has_value());
    const float gapAt = track.parts[0].length + door.distance;
    // The second value of the opening is its far end, measured from the marker like the door
    // itself.
    const float gapEnd = gapAt + opening->second;
    // One fall just past the near edge and one just before the far edge. The second is the tight
    // one: with 0.2 m of opening left and a limit 4 m past its end, the runner has about 4.2 m in
    // which to land and be lifted.
    for (const float fallAt : {gapAt + 0.5f, gapEnd - 0.2f}) {
        SCOPED_TRACE(fallAt);
        LevelOverride::trackIndex = kPillowPass;
        StartLevel(kPillowPass, gapAt - 6.0f);
        PersScript& p = Player();
        const CameraSetter* trap = nullptr;
        for (const auto& h : TrackParentScript::trackParentScript->actionsHolders)
            if (h && h->action == "TrapFall") {
                trap = h.Get();
                break;
            }
        ASSERT_NE(trap, nullptr);
        const float floorY = trap->actionTargetTr->position().y;
        ASSERT_TRUE(RunUntil([&] { return p.overallDistance > fallAt; }, 60 * 5));
        // The fall is started by hand, so its place is set by the distance in this case and not by
        // when the door happens to open.
        p.StartTrapFall(floorY);
        ASSERT_TRUE(RunUntil([&] { return !p.trappedB; }, 60 * 4));
        EXPECT_FALSE(p.trapFallB);
        EXPECT_LT(p.overallDistance, gapEnd + 4.0f)
            << "lifted soon after the door, not run on below the road";
        // Ends this race before the next pass starts its own. The runner and trap pointers belong
        // to it, which is why they are looked up anew in each pass.
        sim.reset();
    }
}

// ---------------------------------------------------------------- the tutorial

TEST_F(JumpVariantTest, TutorialStopsTimeAtEachCheckpointAndATapOnlyCarriesOn) {
    StartLevel(kHopLane);
    auto* tutorial = sim->engine().FindObjectOfType<JumpTutorialHelper>();
    ASSERT_NE(tutorial, nullptr);
    const std::vector<float> checkpoints = tutorial->overallLengthCheckpoints;
    ASSERT_EQ(checkpoints.size(), 2u);
    PersScript& p = Player();
    GameObject* panel = tutorial->backgroundPanel.Get();
    ASSERT_NE(panel, nullptr);

    for (size_t i = 0; i < checkpoints.size(); ++i) {
        SCOPED_TRACE("checkpoint " + std::to_string(i));
        // The player flag stays off until the last checkpoint has been passed, so it is false on
        // the way to both of them.
        EXPECT_FALSE(p.isPlayer) << "input is ignored on the way";
        ASSERT_TRUE(RunUntil([&] { return Time::timeScale() == 0.0f; }, 60 * 10));
        EXPECT_GT(p.overallDistance, checkpoints[i]);
        EXPECT_TRUE(panel->activeSelf());
        const float stoppedAt = p.overallDistance;
        // Frames keep being simulated while the time scale is 0, so an unchanged distance after 90
        // of them means the race is truly halted.
        Frames(90);
        EXPECT_FLOAT_EQ(p.overallDistance, stoppedAt) << "time stands still until a tap";
        EXPECT_EQ(Time::timeScale(), 0.0f);

        Tap();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(Jumping(p)) << "the tap that carries on is not a jump as well";
        // The trigger is checked as well as the state: one that was set but not yet consumed would
        // start a jump a frame later, after the check on Jumping had passed.
        EXPECT_FALSE(p.animator->IsTriggerSet("JumpT"));
        Frames(10);
        EXPECT_GT(p.overallDistance, stoppedAt);
    }
    // Past the last checkpoint the player's taps are the player's.
    EXPECT_TRUE(p.isPlayer);
    Tap();
    EXPECT_TRUE(Jumping(p));
}

// ---------------------------------------------------------------- content

TEST_F(JumpVariantTest, TutorialCheckpointsThatDoNotIncreaseAreNamedAndLeftOut) {
    const struct {
        const char* list;
        std::vector<float> kept;
        const char* warning;  // empty: none
    } kCases[] = {
        {"[8, 20]", {8.0f, 20.0f}, ""},
        {"[8, 8, 30]", {8.0f, 30.0f}, "t.json: tutorialCheckpoints[1]: 8 m is not past"},
        {"[20, 8, 30]", {20.0f, 30.0f}, "t.json: tutorialCheckpoints[1]: 8 m is not past"},
    };
    // A checkpoint must lie beyond the last one kept, and equal does not count. In [20, 8, 30] the
    // 8 is compared with 20 and dropped, then 30 is compared with 20 and kept. The track still
    // loads, with one warning naming the index of the dropped entry.
    for (const auto& c : kCases) {
        const std::string text =
            std::string(R"({"name": "T", "jumpGameplay": true, "tutorialCheckpoints": )") + c.list +
            R"(, "parts": [{"name": "P", "points": [[0,0,0],[0,0,40],[0,0,80]]}], "finish": {"distance": 50}})";
        std::vector<std::string> errors;
        const auto track = TrackLoader::Parse("t.json", text, errors);
        ASSERT_TRUE(track) << c.list << ": " << (errors.empty() ? "" : errors[0]);
        EXPECT_TRUE(track->jumpGameplay);
        EXPECT_EQ(track->tutorialCheckpoints, c.kept) << c.list;
        if (*c.warning == '\0') {
            EXPECT_TRUE(track->warnings.empty()) << c.list;
        } else {
            ASSERT_EQ(track->warnings.size(), 1u) << c.list;
            // Finding the text at position 0, with the search limited to that position, is a
            // starts-with test, so the rest of the message may change freely.
            EXPECT_EQ(track->warnings[0].rfind(c.warning, 0), 0u) << track->warnings[0];
        }
    }
}

TEST_F(JumpVariantTest, AJumpTrackWithoutLevelSettingsSaysSoOnceAndBotsJumpWithoutTheLateRule) {
    std::vector<std::string> lines;
    // Installed before Start, so lines logged while the scene is being built are caught too.
    Log::SetSink([&](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    LevelOverride::trackIndex = kPillowPass;
    Start(SimPolicy::Release);
    GameManager& gm = EnterGameScene();
    game = &gm;
    // Taken away before the bots' first frame, as a scene that never made them.
    for (auto* s = sim->engine().FindObjectOfType<LevelObstacleSettings>(); s;
         s = sim->engine().FindObjectOfType<LevelObstacleSettings>())
        sim->engine().DestroyImmediate(s->gameObject());
    ASSERT_TRUE(RunUntil([&] { return game->gameStarted; }, 60 * 10));
    Frames(30);
    int said = 0;
    for (const std::string& l : lines)
        said += l.find("Level Obstacle Settings not found!") != std::string::npos;
    // The line is expected once for the race, not once per bot or per frame.
    EXPECT_EQ(said, 1);
    for (auto& h : gm.persScripts)
        if (h->PlayAsBot) {
            EXPECT_FALSE(h->bot.levelObstacleSettings) << h->persName;
        }
}

// ---------------------------------------------------------------- any level

TEST_F(JumpVariantTest, RunEventsAreRaisedOncePerChange) {
    StartLevel(kMeadowRun);
    PersScript& p = Player();
    // The runner is already running before the counters subscribe, so that first start is not
    // counted and both begin at zero.
    p.TouchDown();
    Frames(20);
    int started = 0, stopped = 0;
    auto a = EmojisManager::RunStarted.Subscribe([&] { ++started; });
    auto b = EmojisManager::RunStopped.Subscribe([&] { ++stopped; });
    // The expected numbers are running totals, not changes per step. After the injury, for
    // example, one start and two stops have been seen: the release and the injury itself. The
    // finger stays down through the injury, so regrowing alone raises the second start.
    const struct {
        const char* what;
        std::function<void()> act;
        int frames;
        int started;
        int stopped;
        bool running;
    } kSteps[] = {
        {"running from the start: nothing new", [] {}, 20, 0, 0, true},
        {"released until standing", [&] { p.TouchUp(); }, 90, 0, 1, false},
        {"standing on", [] {}, 30, 0, 1, false},
        {"pressed again", [&] { p.TouchDown(); }, 30, 1, 1, true},
        {"an injury stops the run", [&] { p.injuredB = true; }, 10, 1, 2, false},
        {"regrown", [&] { p.injuredB = false; }, 10, 2, 2, true},
    };
    for (const auto& s : kSteps) {
        s.act();
        Frames(s.frames);
        EXPECT_EQ(started, s.started) << s.what;
        EXPECT_EQ(stopped, s.stopped) << s.what;
        EXPECT_EQ(p.isRunningFullSpeed, s.running) << s.what;
    }
}

TEST_F(JumpVariantTest, IndividualGravityPullsOnlyAFallingCarrierAndTheBodyStaysUpright) {
    // The runner's own gravity adds to the world's 9.81 and is negative downwards: -10 gives 19.81
    // m/s after one second, and 4 gives 5.81. The last two cases stay on the path, where the value
    // must move nothing.
    const struct {
        const char* what;
        bool falling;
        float individualGravity;
        bool injured;
        float expectedFallSpeed;  // after one second of physics
        bool upright;
    } kCases[] = {
        {"falling, plain gravity", true, 0.0f, false, 9.81f, true},
        {"falling, extra pull", true, -10.0f, false, 19.81f, true},
        {"falling, lifted", true, 4.0f, false, 5.81f, true},
        {"carried by the path", false, -10.0f, false, 0.0f, true},
        {"injured keeps its tilt", false, 0.0f, true, 0.0f, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        StartLevel(kMeadowRun, 20.0f);
        PersScript& p = Player();
        Rigidbody* rb = p.parentRigidbody.Get();
        ASSERT_NE(rb, nullptr);
        p.individualGravity = c.individualGravity;
        p.injuredB = c.injured;
        // Only the falling cases let go of the path; in the others the body stays kinematic, as
        // checked at the end.
        if (c.falling) p.SwitchParentPhysicsOn(false);
        // Counted in physics steps, since a frame need not contain exactly one. It is read before
        // the first frame so that the frame of the upright check belongs to the 50 steps that make
        // up the second.
        const int64_t steps = Time::physicsStepCount();
        p.transform()->SetLocalRotation(Euler(0.0f, 0.0f, 30.0f));
        sim->Frame();
        // The dot product with the identity rotation is the cosine of half the angle. An untouched
        // tilt of 30 degrees gives about 0.966 and fails the limit, while 0.9999 allows less than
        // 2 degrees.
        EXPECT_EQ(glm::dot(p.transform()->localRotation(), glm::quat(1, 0, 0, 0)) > 0.9999f, c.upright);
        while (Time::physicsStepCount() - steps < 50) sim->Frame();
        if (c.falling) {
            EXPECT_NEAR(-rb->velocity().y, c.expectedFallSpeed, 0.3f);
        } else {
            EXPECT_TRUE(rb->isKinematic);
        }
        sim.reset();
    }
}

}  // namespace
}  // namespace holdrun::testing
