/*
 * Places test markers on the live track and checks how the placement manager eases the camera
 * between them. Each test starts a race without the intro; most then empty the track's own
 * placement lists, add markers at known distances and set the runner's distance directly, so that
 * the next frame passes them. The manager's index counts the placements passed, and its start
 * pose, timer and distance ratio give the expected camera pose. Other tests cover what a marker
 * registers besides a placement, and the runner states that hold placements back or turn the rig.
 */
#include "camera/CameraFixture.h"
#include "track/ObstacleScript.h"

namespace holdrun::testing {
namespace {

using CameraPlacementTest = CameraFixture;

TEST_F(CameraPlacementTest, ThreePlacementsPassedInOneFrameEndOnTheLastEasingFromTheCurrentPose) {
    StartRaceWithoutIntro();
    CameraSetterManager& m = Placements();
    ClearPlacements(m);
    // With a linear curve the share of time or distance is also the share of the way, so the
    // expected poses are plain interpolations.
    m.timeCurve = AnimationCurve::Linear();
    // Only this first marker locks the heading. If its lock outlived the later two, the check on
    // the player's flag below would show it.
    AddPlacement({.distance = 10.0f, .position = {1, 4, -8}, .fieldOfView = 50, .lockHeading = true});
    AddPlacement({.distance = 11.0f, .position = {2, 4, -8}, .fieldOfView = 55});
    CameraSetter& last =
        AddPlacement({.distance = 12.0f, .position = {-3, 6, -12}, .fieldOfView = 30, .timeToChange = 0.5f});
    Idle(3);
    EXPECT_FLOAT_EQ(Director().camera->fieldOfView, 40.0f) << "before any placement: multiplier x 40";
    // Taken before the jump: the ease must start from this pose although two other targets are
    // passed in the same frame.
    const glm::vec3 before = CameraTr().localPosition();

    // A regeneration or a jump carries the runner past all three at once.
    Player().SetNewOverallDistanceImmediately(12.5f);
    Idle();
    EXPECT_EQ(m.thisDistanceIndex, 3);
    EXPECT_EQ(m.targetCameraTr.Get(), last.transform()->Find("TargetCameraTr"));
    EXPECT_FLOAT_EQ(m.targetCameraFOV, 30.0f);
    EXPECT_FLOAT_EQ(m.timeToChange, 0.5f);
    EXPECT_FALSE(Player().lockPersRotation) << "the heading lock of the last one passed";
    EXPECT_EQ(m.startPos, before) << "eased from where the camera was, not from a skipped target";
    EXPECT_FLOAT_EQ(m.startCameraFOV, 40.0f);

    Idle(30);  // the half second and some
    EXPECT_NEAR(glm::distance(CameraTr().localPosition(), TargetPosition(last)), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Director().camera->fieldOfView, 30.0f);
    m.cameraFOVMultiplier = 1.5f;
    Idle();
    EXPECT_FLOAT_EQ(Director().camera->fieldOfView, 45.0f) << "the field of view is multiplier x current";
}

TEST_F(CameraPlacementTest, EasingByTimeTakesTheMarkersTimeOrTheDefault) {
    struct Case {
        const char* name;
        float timeToChange;
        bool byDistanceWithNothingAfter;
        float expectedTime;
    };
    // The manager's default is set to 0.4 below, away from the first marker's 0.8, so the two
    // sources can't be confused. In the last case there is no later placement to measure a
    // distance to, so the ease falls back to the clock.
    const Case cases[] = {
        {"its own time", 0.8f, false, 0.8f},
        {"0 takes the default", 0.0f, false, 0.4f},
        {"by distance with no placement after: by time", 0.0f, true, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRaceWithoutIntro();
        CameraSetterManager& m = Placements();
        ClearPlacements(m);
        m.timeCurve = AnimationCurve::Linear();
        m.defaultTimeToChange = 0.4f;
        CameraSetter& s = AddPlacement({.distance = 5.0f,
                                        .position = {0, 8, -14},
                                        .fieldOfView = 60,
                                        .timeToChange = c.timeToChange,
                                        .byDistance = c.byDistanceWithNothingAfter});
        // ClearPlacements empties the lists but leaves this flag alone, so each case sets it.
        m.transitCameraWithDistance = c.byDistanceWithNothingAfter;
        Player().SetNewOverallDistanceImmediately(5.5f);
        Idle();
        ASSERT_EQ(m.thisDistanceIndex, 1);
        EXPECT_FLOAT_EQ(m.timeToChange, c.expectedTime);
        const glm::vec3 from = m.startPos;
        // Rounded to the nearest frame, as a plain cast could lose one to float error. For 0.8 s
        // and a step of 1/60 s this is 24 frames.
        const int half = static_cast<int>(std::lround(c.expectedTime / 2.0f / SimRunner::kFrameStep));
        Idle(half - 1);  // the frame that passed it eased one step already
        // The pose is checked against the ratio the timer really reached, so rounding to whole
        // frames can't upset the tighter tolerances below. At 0.5 the field of view is 40 + 0.5 *
        // 20 = 50.
        const float ratio = m.timerToChange / c.expectedTime;
        EXPECT_NEAR(ratio, 0.5f, 0.01f);
        EXPECT_NEAR(glm::distance(CameraTr().localPosition(), Lerp(from, TargetPosition(s), ratio)), 0.0f,
                    1e-3f);
        EXPECT_NEAR(Director().camera->fieldOfView, 40.0f + ratio * 20.0f, 1e-3f);
        Idle(half + 2);
        EXPECT_NEAR(glm::distance(CameraTr().localPosition(), TargetPosition(s)), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(Director().camera->fieldOfView, 60.0f);
        sim.reset();
    }
}

TEST_F(CameraPlacementTest, APlacementReachedByDistanceIsApproachedFromTheOneBefore) {
    StartRaceWithoutIntro();
    CameraSetterManager& m = Placements();
    ClearPlacements(m);
    m.timeCurve = AnimationCurve::Linear();
    AddPlacement({.distance = 10.0f, .position = {0, 4, -8}, .timeToChange = 0.2f});
    // Its byDistance flag governs the stretch that leads up to it: once the marker at 10 is
    // passed, the camera heads for this one.
    CameraSetter& next =
        AddPlacement({.distance = 30.0f, .position = {4, 9, -6}, .fieldOfView = 70, .byDistance = true});
    Player().SetNewOverallDistanceImmediately(10.5f);
    Idle();
    ASSERT_EQ(m.thisDistanceIndex, 1);
    ASSERT_TRUE(m.transitCameraWithDistance);
    // Read from the manager, not assumed to be 10: the ease begins where the runner was when the
    // marker was passed, here about 10.5.
    const float from = m.distOnTransitStart;
    const glm::vec3 start = m.startPos;
    // The runner runs on by itself; the camera keeps pace with the distance, not the clock.
    for (int i = 0; i < 600 && Player().overallDistance < 20.0f; ++i) sim->Frame();
    // At a distance of 20 with a start of 10.5 this is 9.5 / 19.5, about 0.49, which puts the
    // field of view near 54.6 on its way from 40 to 70.
    const float r = (Player().overallDistance - from) / (30.0f - from);
    EXPECT_NEAR(m.distanceCameraRatio, r, 1e-4f);
    EXPECT_NEAR(glm::distance(CameraTr().localPosition(), Lerp(start, TargetPosition(next), r)), 0.0f, 1e-3f);
    EXPECT_NEAR(Director().camera->fieldOfView, 40.0f + r * 30.0f, 1e-3f);
    // A runner that stops holds the camera where it is, however long it waits.
    Player().TouchUp();
    // The first 60 frames let the runner come to a stop, the next 60 do the measuring. It must
    // halt short of 30, or the placement would be passed and the ease would be over.
    Idle(60);
    ASSERT_LT(Player().overallDistance, 30.0f);
    const float held = Player().overallDistance;
    const glm::vec3 at = CameraTr().localPosition();
    Idle(60);
    ASSERT_FLOAT_EQ(Player().overallDistance, held);
    EXPECT_EQ(CameraTr().localPosition(), at);
}

TEST_F(CameraPlacementTest, ADisabledMarkerIsNoPlacementButRegistersItsObstaclesAndTheFinish) {
    StartRaceWithoutIntro();
    CameraSetterManager& m = Placements();
    // The track's own entries stay in the lists here, so the checks compare with these counts and
    // look at the last element.
    const size_t placements = m.distances.size();
    const size_t markers = m.cameraSetters.size();
    const size_t obstacles = m.obstaclesScripts.size();

    GameObject* marker = Engine::Get().CreateGameObject("Disabled Marker", m.transform());
    marker->SetTag("Finish");
    auto* setter = marker->AddComponent<CameraSetter>();
    setter->SetEnabled(false);
    GameObject* a = Engine::Get().CreateGameObject("Blade", marker->transform());
    // Nested under the first blade so that the marker has two obstacles below it: only the first
    // enters the manager's list, yet both receive the distance.
    GameObject* b = Engine::Get().CreateGameObject("Blade Arm", a->transform());
    auto* first = a->AddComponent<ObstacleScript>();
    auto* second = b->AddComponent<ObstacleScript>();
    // Comes after the obstacles are attached and before the marker is registered, so that 140 can
    // reach the obstacles, the manager's list and the finish.
    setter->CalculateTrueDistance(140.0f);
    m.AddObstacle(*setter);

    EXPECT_EQ(m.distances.size(), placements) << "no camera placement";
    EXPECT_EQ(m.cameraTargetTrs.size(), placements);
    EXPECT_EQ(m.cameraSetters.size(), markers + 1);
    ASSERT_EQ(m.obstaclesScripts.size(), obstacles + 1) << "the first obstacle under it, once";
    EXPECT_EQ(m.obstaclesScripts.back().Get(), first);
    EXPECT_FLOAT_EQ(m.obstaclesDistances.back(), 140.0f);
    EXPECT_FLOAT_EQ(first->overallObstacleDistance, 140.0f);
    EXPECT_FLOAT_EQ(second->overallObstacleDistance, 140.0f);
    EXPECT_TRUE(m.hasFinish);
    EXPECT_FLOAT_EQ(m.finishDistance, 140.0f);
}

TEST_F(CameraPlacementTest, TheTracksFinishMarkerGivesTheLevelItsFinishDistance) {
    GameManager& gm = StartRaceWithoutIntro();
    EXPECT_TRUE(Placements().hasFinish);
    // Guards the comparison below, which two distances left at zero would also pass.
    EXPECT_GT(gm.finishDistance, 50.0f);
    EXPECT_FLOAT_EQ(gm.finishDistance, Placements().finishDistance);
}

TEST_F(CameraPlacementTest, ARakedRunnerPassesNoPlacement) {
    StartRaceWithoutIntro();
    CameraSetterManager& m = Placements();
    ClearPlacements(m);
    AddPlacement({.distance = 8.0f});
    // The runner is put far beyond the marker at 8, so only this flag can keep the index at 0.
    // Once it is cleared, a single frame passes the marker without another jump.
    Player().rakedB = true;
    Player().SetNewOverallDistanceImmediately(30.0f);
    Idle(5);
    EXPECT_EQ(m.thisDistanceIndex, 0);
    Player().rakedB = false;
    Idle();
    EXPECT_EQ(m.thisDistanceIndex, 1);
}

TEST_F(CameraPlacementTest, LeavingAHeadingLockTurnsTheRootToTheRunnerAndKeepsTheView) {
    StartRaceWithoutIntro();
    CameraSetterManager& m = Placements();
    ClearPlacements(m);
    // The first marker sets the heading lock and the second, with the default of no lock, releases
    // it.
    AddPlacement({.distance = 5.0f, .lockHeading = true});
    AddPlacement({.distance = 9.0f});
    Player().SetNewOverallDistanceImmediately(5.5f);
    Idle();
    ASSERT_TRUE(Player().lockPersRotation);
    ASSERT_TRUE(m.lockPersRotation);
    // While locked the root and the runner drift apart; here by a quarter turn.
    Transform* root = Director().transform();
    // Multiplied from the left, so the quarter turn is about the world's vertical axis.
    root->SetRotation(Euler(0.0f, 90.0f, 0.0f) * root->rotation());
    // Taken after the quarter turn, because the view to keep is the one in force at the moment the
    // lock ends.
    const glm::quat rotatorView = Director().cameraRotator->rotation();
    Player().SetNewOverallDistanceImmediately(9.5f);
    Idle();
    EXPECT_FALSE(Player().lockPersRotation);
    // The runner's parent carries its heading along the track, so the root is compared with that
    // and not with the runner itself.
    const Transform* carrier = Player().transform()->parent();
    EXPECT_NEAR(std::abs(glm::dot(root->rotation(), carrier->rotation())), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(Director().cameraRotator->rotation(), rotatorView)), 1.0f, 1e-4f)
        << "the rotator keeps the view it had";
}

}  // namespace
}  // namespace holdrun::testing
