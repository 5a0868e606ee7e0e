/*
 * Plays the camera director's scripted moves in the real game scene and checks the poses, fields
 * of view and flags they leave behind. The intro runs under several curves, the end moves run one
 * after another in a single race, and the super final is followed from the bots' small picture to
 * the stairs and out again. Most waits are whole frames worked out from the director's own
 * durations, with a little slack. Log sink and time scale are shared by the whole process, so they
 * are put back after each test.
 */
#include "boosts/RemoteConfigsLoader.h"
#include "camera/CameraFixture.h"
#include "camera/MiniCameraScript.h"
#include "platform/data/Log.h"

namespace holdrun::testing {
namespace {

class CameraDirectorTest : public CameraFixture {
  protected:
    // The intro test's sink captures a local vector by reference. A failed ASSERT leaves that test
    // before it clears the sink, so it is cleared here, before the scene is torn down and could
    // log into a vector that is gone. The time scale is reset for the same reason: the super final
    // changes it.
    void TearDown() override {
        Log::SetSink(nullptr);
        Time::SetTimeScale(1.0f);
        CameraFixture::TearDown();
    }
    // Frames until the intro is over; the seconds it took.
    float RunIntro(int maxFrames = 600) {
        const float from = Time::time();
        // The frame limit ends the loop when the flag never drops; the time returned is then too
        // long for the caller's check.
        for (int i = 0; i < maxFrames && Director().startCameraMove; ++i) Idle();
        return Time::time() - from;
    }
    // Degrees relative to the parent, so a turn of the rig's root does not show in it.
    static float Yaw(const Transform& t) { return EulerAngles(t.localRotation()).y; }
};

TEST_F(CameraDirectorTest, TheIntroGlidesCameraAndPodiumToTheRacePoseAndLetsTheRaceStart) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float endsAfter;  // of startTime
        bool logged;
    };
    // Linear reaches 1 at 0.5 of the normalised time, so its intro should last half of startTime.
    // Constant stays at 0.5, so only the clock can end it: the full startTime passes, the pose is
    // completed and one line is logged.
    const Case cases[] = {
        {"reaches 1 at its end", AnimationCurve::EaseInOut(), 1.0f, false},
        {"reaches 1 half way", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f), 0.5f, false},
        {"never reaches 1", AnimationCurve::Constant(0.0f, 1.0f, 0.5f), 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        Log::SetSink([&](ELogLevel, std::string_view line) { lines.emplace_back(line); });
        Start(SimPolicy::Release);
        GameManager& gm = EnterGameScene();
        CameraScript& d = Director();
        ASSERT_TRUE(d.startCameraMove);
        ASSERT_TRUE(d.lateTickOn());
        d.startCurve = c.curve;
        // The podium rises into place with the roster on it.
        d.podiumStartTr->SetPosition({0.0f, -2.0f, 0.0f});
        // A quarter of startTime lies before the earliest end, the half of the second case, so the
        // podium is still on its way in all three.
        Idle(static_cast<int>(d.startTime * 0.25f / SimRunner::kFrameStep));
        EXPECT_LT(gm.playersParentTr->position().y, -0.1f);
        EXPECT_FLOAT_EQ(gm.playersParentTr->position().y, d.podiumTr->position().y);

        const float elapsed = d.startTimer + RunIntro();
        // Time moves in whole frames, so the end is allowed to fall up to two and a half frames
        // from the curve's own.
        EXPECT_NEAR(elapsed, c.endsAfter * d.startTime, 2.5f * SimRunner::kFrameStep);
        EXPECT_FALSE(d.lateTickOn());
        EXPECT_TRUE(gm.gameWantsToBeStarted) << "the race waits for the touch";
        {  // a curve that stops short is finished, not left half way
            EXPECT_NEAR(glm::distance(CameraTr().localPosition(), d.startTargetTr->localPosition()), 0.0f,
                        1e-4f);
            EXPECT_FLOAT_EQ(d.camera->fieldOfView, d.startTargetCamera->fieldOfView);
            EXPECT_NEAR(gm.playersParentTr->position().y, 0.0f, 1e-5f);
        }
        // Both words must stand in the same line, and the exact count also catches a message
        // repeated on every frame.
        const auto count = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("[Camera]") != std::string::npos && l.find("startCurve") != std::string::npos;
        });
        EXPECT_EQ(count, c.logged ? 1 : 0);
        Log::SetSink(nullptr);

        // The start screen holds its pose until the touch.
        const glm::vec3 pose = CameraTr().position();
        Idle(240);
        EXPECT_EQ(CameraTr().position(), pose);
        EXPECT_FALSE(gm.gameStarted);
        // Idle ticks the engine without a finger, whatever the policy; only the simulated player's
        // own frames can bring the touch the race waits for.
        sim->Frame();  // the touch
        sim->Frame();
        EXPECT_TRUE(gm.gameStarted);
        // Ends this case's game, so the next case enters the scene with a fresh director and
        // intro.
        sim.reset();
    }
}

TEST_F(CameraDirectorTest, WithoutTheIntroTheRigStandsInItsRacePoseAndTheDirectorRests) {
    StartRaceWithoutIntro();
    CameraScript& d = Director();
    EXPECT_FALSE(d.lateTickOn());
    EXPECT_FALSE(d.startCameraMove);
    // Compared exactly: without the intro the camera is expected to stand on the target itself,
    // not to arrive near it by easing.
    EXPECT_EQ(CameraTr().localPosition(), d.startTargetTr->localPosition());
    EXPECT_EQ(d.playersParentTr->position(), d.podiumTargetTr->position());
}

TEST_F(CameraDirectorTest, TheEndMovesRunInOrderToTheirTargets) {
    StartRaceWithoutIntro();
    Idle(30);
    CameraScript& d = Director();
    struct Move {
        const char* name;
        void (CameraScript::*start)();
        Handle<Transform> target;
        Handle<Camera> fov;
        float time;
        bool finish, stairs, endStairs, trophy;
    };
    // The flags add up rather than replace each other: finish stays set through all four moves,
    // stairs is set for its own move only, and end of stairs is still set during the trophy. The
    // order matters, since each move starts from the state the previous one left.
    const Move moves[] = {
        {"final", &CameraScript::StartFinalCameraMove, d.finishTargetTr, d.finishTargetCamera, d.finishTime,
         true, false, false, false},
        {"stairs", &CameraScript::StartStairsCameraMove, d.stairTargetTr, d.stairTargetCamera, d.stairTime,
         true, true, false, false},
        {"end of stairs", &CameraScript::StartEndStairsCameraMove, d.endStairTargetTr, d.endStairTargetCamera,
         d.endStairTime, true, false, true, false},
        {"trophy", &CameraScript::StartTrophyCameraMove, d.trophyTargetTr, d.trophyTargetCamera, d.trophyTime,
         true, false, true, true},
    };
    const Transform* light = d.directionalLightTr.Get();
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        // Taken before the move starts, because the runner may turn during the frames that follow.
        const glm::quat runnerAtStart = Player().transform()->rotation();
        (d.*m.start)();
        EXPECT_FALSE(Placements().IsEnabled()) << "the placements stop writing the camera";
        EXPECT_TRUE(d.transition);
        EXPECT_EQ(d.finishCameraMove, m.finish);
        EXPECT_EQ(d.stairCameraMove, m.stairs);
        EXPECT_EQ(d.endStairCameraMove, m.endStairs);
        EXPECT_EQ(d.trophyCameraMove, m.trophy);
        // Read after the start call and before any frame runs, so these are the angles of the
        // sweep this move is about to play.
        const float lightFrom = d.startDirLightYEuler, lightTo = d.targetDirLightYEuler;
        // The cast drops a part frame; the two extra frames make up for it and let the move
        // finish.
        Idle(static_cast<int>(m.time / SimRunner::kFrameStep) + 2);
        EXPECT_FALSE(d.transition);
        EXPECT_NEAR(glm::distance(CameraTr().localPosition(), m.target->localPosition()), 0.0f, 1e-4f);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
        // abs accepts both.
        EXPECT_NEAR(std::abs(glm::dot(CameraTr().localRotation(), m.target->localRotation())), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(d.camera->fieldOfView, m.fov->fieldOfView);
        EXPECT_NEAR(Yaw(*d.cameraRotator), -179.0f, 0.05f) << "turned to face the runner";
        if (m.start == &CameraScript::StartFinalCameraMove) {
            EXPECT_NEAR(std::abs(glm::dot(d.transform()->rotation(), runnerAtStart)), 1.0f, 1e-5f)
                << "the root turned to the runner as it was when the move began";
        } else if (m.start == &CameraScript::StartTrophyCameraMove) {
            EXPECT_FLOAT_EQ(d.startDirLightYEuler, lightFrom) << "the trophy sweeps the light again";
        }
        if (light) {
            // Measures the shorter way round the circle: 359 against 1 gives 358, then min(358, 2)
            // = 2 degrees. Without it, equal headings written a full turn apart would fail.
            float diff = std::fmod(std::abs(EulerAngles(light->rotation()).y - lightTo), 360.0f);
            diff = std::min(diff, 360.0f - diff);
            EXPECT_NEAR(diff, 0.0f, 0.1f);
        }
    }
}

TEST_F(CameraDirectorTest, TheSuperFinalShowsTheBotsAndHandsOverToTheStairsAndBack) {
    StartRaceWithoutIntro();
    CameraScript& d = Director();
    Time::SetTimeScale(0.5f);
    d.SwitchOnBotsMiniCamera();
    const float endSpeed = RemoteConfigsLoader::Get<FasterGameEnd>().EndSpeed;
    EXPECT_FLOAT_EQ(Time::timeScale(), endSpeed);
    EXPECT_TRUE(d.superFinalGO->activeSelf());
    EXPECT_FALSE(d.botsMiniCamera->activeSelf());
    // The delays count in scaled time, so the frames are divided by the end speed: at a speed of
    // 0.5, 1.35 game seconds need 2.7 seconds of frame steps.
    Idle(static_cast<int>(1.35f / endSpeed / SimRunner::kFrameStep));
    ASSERT_TRUE(d.botsMiniCamera->activeSelf());
    const Transform* mini = d.botsMiniCamera->transform();
    EXPECT_EQ(mini->parent(), nullptr) << "left where it was, no longer carried by the rig";
    // The picture has to look back along the track, against the heading of the runner's parent.
    const glm::vec3 back = -Player().transform()->parent()->forward();
    EXPECT_NEAR(glm::dot(mini->forward(), back), 1.0f, 1e-4f);
    EXPECT_TRUE(d.playerMiniCameraScript->IsEnabled());
    EXPECT_FALSE(d.stairCameraMove);
    // Brings the total to 1.7 game seconds. The stairs move had not begun at 1.35, so its start
    // must fall between the two.
    Idle(static_cast<int>(0.35f / endSpeed / SimRunner::kFrameStep));
    EXPECT_TRUE(d.stairCameraMove);
    const Camera& picture = *d.playerMiniCameraScript->miniCamera.Get();
    Idle(static_cast<int>(0.4f / endSpeed / SimRunner::kFrameStep));
    EXPECT_NEAR(picture.rect.z, d.playerMiniCameraScript->shownRect.z, 1e-4f) << "opened to its size";

    struct Case {
        bool mayStopStairRun;
        bool endStairs, trophy;
    };
    // The player's flag picks the move that follows the small picture: end of stairs when the run
    // may stop, the trophy when it may not.
    for (const Case c : {Case{true, true, false}, Case{false, false, true}}) {
        Player().mayStopStairRun = c.mayStopStairRun;
        d.StartRoutine(d.SwitchOffBotsMiniCameraDelay(false));
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        // The time scale is back at 1, so nothing is divided by the end speed here. This wait
        // stops just short of the half second, and the six frames after it step over it.
        Idle(static_cast<int>(0.45f / SimRunner::kFrameStep));
        EXPECT_FALSE(d.endStairCameraMove || d.trophyCameraMove) << "after half a second";
        Idle(6);
        EXPECT_EQ(d.endStairCameraMove, c.endStairs);
        EXPECT_EQ(d.trophyCameraMove, c.trophy);
        // Cleared by hand, since the next case first checks that neither move has begun.
        d.endStairCameraMove = d.trophyCameraMove = false;
        Idle(static_cast<int>(0.4f / SimRunner::kFrameStep));
        EXPECT_FALSE(d.botsMiniCamera->activeSelf()) << "the small picture closed once the stairs were over";
        // Shown again so that the second case can see it close too.
        d.botsMiniCamera->SetActive(true);
    }
}

TEST_F(CameraDirectorTest, AFieldOfViewPulseReturnsToTheNormalFieldOfView) {
    StartRaceWithoutIntro();
    CameraScript& d = Director();
    d.StartFinalCameraMove();  // the placements no longer hold the field of view
    Idle(static_cast<int>(d.finishTime / SimRunner::kFrameStep) + 2);
    d.StartFOVAnimation();
    // The pulse jumps to the scaled field of view at once; only the way back to normal takes
    // fovTime.
    EXPECT_FLOAT_EQ(d.camera->fieldOfView, d.defaultScaledFOV);
    EXPECT_TRUE(d.onStartFov);
    d.StartFOVAnimation();  // ignored while one runs
    EXPECT_FLOAT_EQ(d.fovTimer, 0.0f);
    Idle(static_cast<int>(d.fovTime / SimRunner::kFrameStep) + 2);
    EXPECT_FALSE(d.onStartFov);
    EXPECT_NEAR(d.camera->fieldOfView, d.normalFOV, 1e-4f);
}

}  // namespace
}  // namespace holdrun::testing
