// Traversals that hold the body, run on real frames of one runner: the vise, the stretch, the
// vacuum tube, the rake, the grinders with an invincible player, and the monkey bars at any frame
// rate.
#include <cmath>

#include "TraversalFixture.h"
#include "boosts/InvincibilityManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace holdrun::testing {
namespace {

class DeformingTest : public TraversalFixture {};

// The vise holds the runner from its catch until its ratio, having risen, is back at 0 (within a
// hair); a ratio that stays above that keeps it squeezed, and nothing it does moves the runner.
TEST_F(DeformingTest, ViseLetsGoOnlyWhenItsRatioIsBackAtZero) {
    const struct {
        const char* name;
        std::vector<float> ratios;  // the vise's ratio, frame by frame after the catch
        bool squeezedAtEnd;
    } kCases[] = {
        {"a full stroke", {0.0f, 0.3f, 0.8f, 1.0f, 0.6f, 0.2f, 0.0f}, false},
        {"back to a hair above 0", {0.2f, 0.9f, 0.3f, 0.0004f}, false},
        {"held just open", {0.2f, 0.9f, 0.3f, 0.01f, 0.01f, 0.01f}, true},
        {"not yet closing", {0.0f, 0.0f, 0.0f}, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Reset();
        CameraSetter& vise = Marker("Vise", 0.0f);
        StartRace();
        Frame();
        ASSERT_TRUE(runner->squeezedB);
        const float at = runner->overallDistance;
        for (float r : c.ratios) {
            ObstacleOf(vise).squeezeRatio = r;
            Frame();
        }
        EXPECT_EQ(runner->squeezedB, c.squeezedAtEnd);
        EXPECT_EQ(runner->animator->GetBool("SqueezeB"), c.squeezedAtEnd);
        EXPECT_FLOAT_EQ(runner->overallDistance, at);
    }
}

// The squeezed body is flattened as far as the ratio says and whole again once let go.
TEST_F(DeformingTest, SqueezedBodyFollowsTheRatio) {
    CameraSetter& vise = Marker("Vise", 0.0f);
    StartRace();
    Frame();
    ObstacleOf(vise).squeezeRatio = 1.0f;
    Frame();
    const Transform* chest = runner->spineBones[2].Get();
    EXPECT_NEAR(chest->localScale().y, runner->spineBonesSqueezeScales[2].y, 1e-4f);
    ObstacleOf(vise).squeezeRatio = 0.0f;
    Frame();
    EXPECT_FALSE(runner->squeezedB);
    EXPECT_EQ(chest->localScale(), glm::vec3(1.0f));
}

// Holding stretches the runner without moving it; each release moves it on by what the stretch
// gave back times distanceForRatio; the stretch lasts whatever follows.
TEST_F(DeformingTest, StretchAdvancesOnlyByContraction) {
    const struct {
        float hold;  // seconds
        float expectedRatio;
    } kCases[] = {{0.25f, 0.4f}, {2.0f, 1.0f}};
    for (const auto& c : kCases) {
        Reset();
        Marker("StartStretch", 0.0f);
        StartRace();
        Frame();
        ASSERT_TRUE(runner->stretchB);
        const float start = runner->overallDistance;
        Seconds(c.hold);
        EXPECT_NEAR(runner->stretchRatio, c.expectedRatio, 0.03f);
        EXPECT_NEAR(runner->overallDistance, start, 1e-4f) << "holding moved the runner";
        const float ratio = runner->stretchRatio;
        runner->TouchUp();
        Seconds(1.5f);
        EXPECT_FLOAT_EQ(runner->stretchRatio, 0.0f);
        EXPECT_NEAR(runner->overallDistance - start, ratio * runner->distanceForRatio, 1e-3f);
        runner->TouchDown();
        Seconds(3.0f);
        EXPECT_TRUE(runner->stretchB) << "the stretch ended";
    }
}

// The rake drags the runner back by its drag even though it is injured, and the runner stands up
// after the revive time over its speed multiplier; a multiplier of 0 stands it up at the plain
// revive time, said once.
TEST_F(DeformingTest, RakeDragsBackAndStandsUpAfterTheScaledReviveTime) {
    const struct {
        float multiplier;
        float expectedStandUp;  // seconds after the rake lets go
        size_t lines;
    } kCases[] = {{1.0f, 4.0f, 0}, {2.0f, 2.0f, 0}, {0.0f, 4.0f, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.multiplier);
        Reset();
        StartRace();
        Seconds(1.0f);
        BoxCollider* rake = engine().CreateGameObject("Rake")->AddComponent<BoxCollider>();
        runner->StartRake(*rake, nullptr);
        EXPECT_TRUE(runner->rakedB && runner->injuredB);
        EXPECT_TRUE(runner->animator->IsTriggerSet("StartRaker") || runner->animator->IsInState("Raker"));
        runner->SetNewOverallDistanceImmediately(runner->overallDistance + 5.0f);  // carried
        const float carried = runner->overallDistance;
        runner->targetSpeedMultiplier = c.multiplier;
        runner->EndRake(2.0f, 4.0f);
        EXPECT_FALSE(runner->rakedB);
        EXPECT_TRUE(runner->reviveB);
        EXPECT_EQ(runner->kicksCount, 1);
        EXPECT_FLOAT_EQ(runner->overallDistance, carried - 2.0f);
        EXPECT_EQ(LinesWith("cannot scale the stand-up"), c.lines);
        float waited = 0.0f;
        ASSERT_TRUE(RunUntil([&] {
            waited += frameStep;
            return runner->animator->IsInState("Kip Up");
        }));
        EXPECT_NEAR(waited, c.expectedStandUp, 0.1f);
    }
}

// The vacuum takes the runner to the nozzle, keeps it there for vacuumTime and until the nozzle
// swings back over the runner's lane, then drops it back onto its carrier to stand up.
TEST_F(DeformingTest, VacuumSucksCarriesAndSpitsOut) {
    CameraSetter& holder = Marker("Vacuum", 2.0f, 2.0f);
    GameObject* nozzle = engine().CreateGameObject("Nozzle", holder.transform());
    nozzle->transform()->SetLocalPosition({0.0f, 3.0f, 0.5f});
    holder.actionTargetTr = nozzle->transform();
    StartRace();
    ASSERT_TRUE(RunUntil([&] { return runner->vacuumB; }, 5.0f));
    EXPECT_TRUE(runner->injuredB);
    ASSERT_TRUE(RunUntil([&] { return runner->vacuumedFullB; }, 5.0f)) << "never reached the nozzle";
    // Swung away: the runner rides in the nozzle past its time.
    nozzle->transform()->SetLocalPosition({3.0f, 3.0f, 0.5f});
    Seconds(runner->vacuumTime + 0.5f);
    EXPECT_TRUE(runner->vacuumB && runner->mayUnvacuumB);
    EXPECT_EQ(runner->transform()->parent(), runner->vacuumSucker.Get());
    nozzle->transform()->SetLocalPosition({0.2f, 3.0f, 0.5f});
    ASSERT_TRUE(RunUntil([&] { return runner->unvacuumB; }, 5.0f)) << "never spat out";
    EXPECT_EQ(runner->transform()->parent(), runner->carrier());
    // Sucked again while falling back: nothing happens.
    runner->StartVacuum(holder);
    Frame();
    EXPECT_FALSE(runner->vacuumB);
    ASSERT_TRUE(RunUntil([&] { return runner->reviveB; }, 5.0f)) << "never stood up";
    EXPECT_FALSE(runner->vacuumB || runner->unvacuumB || runner->vacuumedFullB || runner->mayUnvacuumB);
    EXPECT_EQ(runner->transform()->localPosition(), glm::vec3(0.0f));
}

// The "Vacuum" action catches a runner only while the nozzle is within 1.5 of it to either side;
// one swung far to the left leaves it alone as one far to the right does.
TEST_F(DeformingTest, VacuumCatchesOnlyANozzleWithinReachOnEitherSide) {
    const struct {
        float nozzleX;
        bool sucked;
    } kCases[] = {{0.0f, true},   {1.4f, true},  {-1.4f, true}, {1.6f, false},
                  {-1.6f, false}, {8.0f, false}, {-8.0f, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nozzleX);
        Reset();
        CameraSetter& holder = Marker("Vacuum", 0.5f);
        GameObject* nozzle = engine().CreateGameObject("Nozzle", holder.transform());
        nozzle->transform()->SetLocalPosition({c.nozzleX, 3.0f, 0.0f});
        holder.actionTargetTr = nozzle->transform();
        StartRace();
        Seconds(0.5f);
        EXPECT_EQ(runner->injuredB, c.sucked);
    }
}

// An invincible player in a grinder is not caught, and a grinder holding it lets go, so the
// player runs on through the stretch and the actions after it.
TEST_F(DeformingTest, GrindersLetAnInvinciblePlayerThrough) {
    for (const char* kind : {"TarnGrinder", "SpinnerGrinder"}) {
        SCOPED_TRACE(kind);
        Reset();
        CameraSetter& grinder = Marker(kind, 1.0f, 3.0f);
        grinder.persScriptInAction = runner.Get();
        Marker("StartStretch", 8.0f);
        InvincibilityManager::_isInvincibilityActive = true;
        StartRace();
        const bool through = RunUntil([&] { return runner->stretchB; }, 5.0f);
        InvincibilityManager::_isInvincibilityActive = false;
        EXPECT_TRUE(through) << "the player was held";
        EXPECT_FALSE(grinder.persScriptInAction);
        EXPECT_FALSE(runner->tarnGrinderB || runner->spinnerGrinderB);
    }
}

// The bars take the same time at 30, 60 and 120 frames a second: their progress is the hips'
// swing per second, not per frame.
TEST_F(DeformingTest, MonkeyBarsTakeTheSameTimeAtAnyFrameRate) {
    float seconds[3] = {};
    const float rates[3] = {30.0f, 60.0f, 120.0f};
    for (int i = 0; i < 3; ++i) {
        Reset(1.0f / rates[i]);
        Marker("StartMonkeyBars", 1.0f);
        Marker("EndMonkeyBars", 9.0f);
        StartRace();
        ASSERT_TRUE(RunUntil([&] { return runner->monkeyBarsB; }, 5.0f));
        float t = 0.0f;
        ASSERT_TRUE(RunUntil([&] {
            t += frameStep;
            return !runner->monkeyBarsB;
        })) << rates[i]
            << " fps never got across";
        seconds[i] = t;
    }
    EXPECT_GT(seconds[1], 1.0f);
    EXPECT_NEAR(seconds[0], seconds[1], 0.04f * seconds[1]);
    EXPECT_NEAR(seconds[2], seconds[1], 0.04f * seconds[1]);
}

}  // namespace
}  // namespace holdrun::testing
