#include <cmath>
#include <limits>

#include "ObstacleFixture.h"
#include "platform/anim/SplineComputer.h"
#include "slicing/CutterTrigger.h"
#include "track/ObstacleStateHandler.h"

namespace holdrun::testing {
namespace {

// ---- windows on a 0.6 s cycle ----

struct WindowCase {
    const char* name;
    float start, end, error;
    float firstSafe, lastSafe;  // the window after the error, as the bots see it
};

const WindowCase kWindows[] = {
    {"as authored", 0.2f, 0.5f, 0.0f, 0.2f, 0.5f},
    {"slid against the end", 0.2f, 0.5f, 0.3f, 0.5f, 0.6f},
    {"pushed past the end keeps its last tenth", 0.2f, 0.5f, 0.5f, 0.54f, 0.6f},
    {"pushed before the start keeps its first tenth", 0.0f, 0.1f, -0.4f, 0.0f, 0.06f},
    {"slid against the start", 0.3f, 0.5f, -0.4f, 0.0f, 0.1f},
};

TEST(ObstacleWindowTest, AnErrorSlidesAWindowButNeverEmptiesIt) {
    constexpr float kCycle = 0.6f, kEps = 2e-3f;
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        const ObstacleTiming w{false, c.start, c.end};
        // Probes lie 1 ms inside each end and, below, 2 ms outside, so rounding at the exact edge
        // cannot decide the result.
        EXPECT_TRUE(ObstacleStateHandler::IsSafeTime(w, c.firstSafe + kEps / 2, c.error, kCycle));
        EXPECT_TRUE(ObstacleStateHandler::IsSafeTime(w, c.lastSafe - kEps / 2, c.error, kCycle));
        // For a window touching the cycle's edge this probe leaves the cycle too, at -0.002 or
        // 0.602, and must still read as unsafe.
        EXPECT_FALSE(ObstacleStateHandler::IsSafeTime(w, c.firstSafe - kEps, c.error, kCycle));
        EXPECT_FALSE(ObstacleStateHandler::IsSafeTime(w, c.lastSafe + kEps, c.error, kCycle));
    }
}

TEST(ObstacleWindowTest, ClipTimeFoldsIntoTheCycle) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        // Negative times count back from the end: -1.3 plus three cycles of 0.6 is 0.5. A cycle of
        // zero or less, or a time that is NaN, gives 0.
        float time, cycle, folded;
    } cases[] = {{-0.1f, 0.6f, 0.5f}, {-0.6f, 0.6f, 0.0f}, {-1.3f, 0.6f, 0.5f}, {0.7f, 0.6f, 0.1f},
                 {0.3f, 0.0f, 0.0f},  {0.3f, -1.0f, 0.0f}, {nan, 0.6f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.time << " in " << c.cycle);
        const float t = ObstacleStateHandler::FoldIntoCycle(c.time, c.cycle);
        EXPECT_NEAR(t, c.folded, 1e-5f);
        if (c.cycle > 0.0f) {
            // The end itself is excluded: -0.6 has to fold to 0, where merely adding a cycle to
            // the remainder would give 0.6.
            EXPECT_LT(t, c.cycle);
        }
    }
}

// ---- settings by bot type ----

TEST(ObstacleSettingsLookupTest, HardEntriesComeFirstWhenTheBotAsks) {
    ObstacleStateHandler h;
    // The order fixes the indices expected below: 0 Left, 1 Universal, 2 LeftHard, 3 RightHard.
    for (EBotType t : {EBotType::Left, EBotType::Universal, EBotType::LeftHard, EBotType::RightHard}) {
        h.Settings.emplace_back();
        h.Settings.back().Type = t;
    }
    const struct {
        // A hard Middle bot gets RightHard although LeftHard stands earlier in the list. Without
        // the hard flag, Middle and Right have no entry of their own and take Universal.
        EBotType bot;
        bool hard;
        int entry;  // -1: none
    } cases[] = {
        {EBotType::Middle, true, 3}, {EBotType::Left, true, 2},    {EBotType::Right, true, 3},
        {EBotType::Left, false, 0},  {EBotType::Middle, false, 1}, {EBotType::Right, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.bot) << (c.hard ? " hard" : ""));
        const ObstacleSettings* s = h.GetSettings(c.bot, c.hard);
        ASSERT_NE(s, nullptr);
        // The result points into the Settings vector, so subtracting its start gives the index.
        EXPECT_EQ(s - h.Settings.data(), c.entry);
    }

    // Without a hard entry a hard bot falls back to its own; without any match there is none.
    ObstacleStateHandler only;
    only.Settings.emplace_back();
    only.Settings.back().Type = EBotType::Left;
    EXPECT_EQ(only.GetSettings(EBotType::Left, true), &only.Settings[0]);
    // With neither an own nor a Universal entry the result is null, so callers have to check it.
    EXPECT_EQ(only.GetSettings(EBotType::Right, false), nullptr);
}

// ---- the live model ----

class ObstacleHandlerTest : public ObstacleFixture {
  protected:
    // An obstacle under a marker at `distance` with a 0.6 s clip and a configured handler.
    ObstacleStateHandler* Build(float distance, float animationOffset = 0.0f) {
        Engine::BuildScope build;
        CameraSetter* marker = Marker(distance);
        GameObject* go = engine.CreateGameObject("Grinder", marker->transform());
        auto* script = go->AddComponent<ObstacleScript>();
        script->animationOffset = animationOffset;
        go->AddComponent<ClipPlayer>()->AddClip(LoopClip(0.6f));
        auto* h = go->AddComponent<ObstacleStateHandler>();
        h->Obstacle = script;
        h->Setters = {marker};
        // A handler left as not configured never initialises, as the waiting test below shows.
        h->NotConfigured = false;
        return h;
    }
    Transform* At(CameraSetter& marker, float depth) {
        GameObject* go = engine.CreateGameObject("Offset", marker.transform());
        go->transform()->SetLocalPosition({0.4f, 0.0f, depth});  // sideways does not count
        return go->transform();
    }
};

TEST_F(ObstacleHandlerTest, DistancesSafeZonesAndAreasFromOffsetsAndObjects) {
    Track(true);
    // Authored offsets, two markers: from the nearer one to the farther one.
    ObstacleStateHandler* plain = Build(10.0f);
    CameraSetter* second = Marker(14.0f);
    plain->Setters.emplace_back(second);
    plain->DistanceStartOffset = -1.0f;
    plain->DistanceEndOffset = 2.0f;
    plain->Settings.emplace_back();
    plain->Settings.back().SafeZoneStartOffset = -3.0f;
    plain->Settings.back().SafeZoneEndOffset = -1.0f;
    plain->Settings.back().ObstacleEndOffset = 0.5f;
    plain->Settings.emplace_back();
    plain->Settings.back().UseManualPositions = true;
    // A manual position is a finished distance, so initialising must leave this 42 alone.
    plain->Settings.back().SafeZoneStartDistance = 42.0f;

    // Offset objects 1.5 m before and 2.5 m after the marker; positioners on its path; an area.
    ObstacleStateHandler* placed = Build(20.0f);
    CameraSetter& marker = *placed->Setters.front();
    // The offset object stands in for a typed number: its depth along the marker's z axis becomes
    // the offset.
    placed->ObstacleStartOffsetZ = At(marker, -1.5f);
    placed->ObstacleEndOffsetZ = At(marker, 2.5f);
    auto positioner = [&](float d) {
        auto* p = engine.CreateGameObject("Positioner")->AddComponent<SplinePositioner>();
        p->distance = d;
        return p;
    };
    marker.splinePositioner = positioner(4.0f);  // the marker's path starts at track distance 16
    placed->Settings.emplace_back();
    placed->Settings.back().SafeZoneStartPosition = positioner(1.0f);
    placed->Settings.back().SafeZoneEndPosition = positioner(3.0f);
    placed->Settings.back().ObstacleEndPosition = positioner(7.0f);
    placed->IntermediateAreas.emplace_back();
    placed->IntermediateAreas.back().AreaStartOffset = At(marker, 1.0f);
    placed->IntermediateAreas.back().AreaEndOffset = At(marker, 3.0f);

    Run(1);
    ASSERT_TRUE(plain->IsInitialized);
    // The nearer marker at 10 minus 1 gives 9; the farther one at 14 plus 2 gives 16.
    EXPECT_FLOAT_EQ(plain->StartDistance, 9.0f);
    EXPECT_FLOAT_EQ(plain->EndDistance, 16.0f);
    // Safe zone offsets count from the obstacle's start distance, not from the marker: 9 - 3 = 6
    // and 9 - 1 = 8. The end offset counts from its end distance: 16 + 0.5 = 16.5.
    EXPECT_FLOAT_EQ(plain->Settings[0].SafeZoneStartDistance, 6.0f);
    EXPECT_FLOAT_EQ(plain->Settings[0].SafeZoneEndDistance, 8.0f);
    EXPECT_FLOAT_EQ(plain->Settings[0].ObstacleEndDistance, 16.5f);
    EXPECT_FLOAT_EQ(plain->Settings[1].SafeZoneStartDistance, 42.0f);

    ASSERT_TRUE(placed->IsInitialized);
    // The depth read from the object is written back into the offset field. A straight-line
    // distance, with the 0.4 m sideways, would be about 1.55.
    EXPECT_NEAR(placed->DistanceStartOffset, -1.5f, 1e-5f);
    EXPECT_NEAR(placed->StartDistance, 18.5f, 1e-5f);
    EXPECT_NEAR(placed->EndDistance, 22.5f, 1e-5f);
    // Positioners measure along the marker's path, so its start at 16 is added: 1, 3 and 7 become
    // 17, 19 and 23.
    EXPECT_FLOAT_EQ(placed->Settings[0].SafeZoneStartDistance, 17.0f);
    EXPECT_FLOAT_EQ(placed->Settings[0].SafeZoneEndDistance, 19.0f);
    EXPECT_FLOAT_EQ(placed->Settings[0].ObstacleEndDistance, 23.0f);
    const OstacleIntermediateArea& area = placed->IntermediateAreas[0];
    // Area offsets count from the marker at 20, giving 21 and 23, and not from the obstacle's
    // start at 18.5.
    EXPECT_NEAR(area.AreaStartDistance, 21.0f, 1e-5f);
    EXPECT_NEAR(area.AreaEndDistance, 23.0f, 1e-5f);
    // The test set neither link; an area without them takes the handler's own obstacle and marker.
    EXPECT_EQ(area.RelativeObstacle.Get(), placed->Obstacle.Get());
    EXPECT_EQ(area.RelativeSetter.Get(), &marker);
}

TEST_F(ObstacleHandlerTest, WaitsForTheTrackThenFollowsTheCycle) {
    TrackParentScript* track = Track(false);
    // An offset of 0.8 s on a 0.6 s clip starts it at -0.2 s; three frames later it is 0.45 s into
    // its cycle, already folded when the model initialises.
    ObstacleStateHandler* h = Build(10.0f, 0.8f);
    ObstacleStateHandler* unconfigured = Build(30.0f);
    unconfigured->NotConfigured = true;
    unconfigured->gameObject()->SetName("Loose Blade");

    Run(3);
    EXPECT_FALSE(h->IsInitialized);
    // Three frames have passed, so the notice must not repeat on every one.
    EXPECT_EQ(LinesWith("Loose Blade NOT INITIALIZED"), 1u);
    track->isUpdated = true;
    // A frame of zero length lets the handler see the finished track without moving the clip,
    // which keeps the time checked below exact.
    engine.Tick(0.0f);
    ASSERT_TRUE(h->IsInitialized);
    EXPECT_EQ(LinesWith("Grinder INITIALIZED"), 1u);
    EXPECT_FLOAT_EQ(h->AnimationDuration, 0.6f);
    // Three frames of 1/60 s move the clip from -0.2 to -0.15, which folds to 0.45 in the 0.6 s
    // cycle.
    EXPECT_NEAR(h->CurrentAnimationTime, 0.45f, 1e-4f);
    EXPECT_FALSE(unconfigured->IsInitialized);

    ObstacleScript& o = *h->Obstacle;
    o.closed = true;
    Run(1);
    EXPECT_TRUE(h->IsClosed);
    EXPECT_TRUE(h->CanCut);  // no blades: always
    o.closed = false;
    // An obstacle that is still closing already counts as closed.
    o.isClosing = true;
    Run(1);
    EXPECT_TRUE(h->IsClosed);

    auto* blade = engine.CreateGameObject("Blade", o.transform())->AddComponent<CutterTrigger>();
    blade->mayCut = false;
    // The handler asks only the blades in this list; parenting one to the obstacle is not what the
    // test relies on.
    h->Cutters.emplace_back(blade);
    Run(1);
    EXPECT_FALSE(h->CanCut);
    blade->mayCut = true;
    Run(1);
    EXPECT_TRUE(h->CanCut);
}

TEST_F(ObstacleHandlerTest, ACycleThatIsNotPositiveReadsZeroAndIsReportedOnce) {
    Track(true);
    ObstacleStateHandler* h = Build(10.0f);
    // The original player has to be reached before Obstacle is pointed at another object below.
    h->Obstacle->gameObject()->GetComponent<ClipPlayer>()->SetEnabled(false);
    h->Obstacle->animation.Reset();
    {
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject("Still", h->transform()->parent());
        auto* still = go->AddComponent<ObstacleScript>();
        // The replacement has no clip player and so no cycle length. It is swapped in before the
        // first tick, so the handler initialises with it.
        h->Obstacle = still;
    }
    Run(10);
    ASSERT_TRUE(h->IsInitialized);
    // An exact comparison also fails on NaN, which a division by the missing cycle could produce.
    EXPECT_EQ(h->CurrentAnimationTime, 0.0f);
    // Ten frames read the same bad cycle, but it is reported a single time.
    EXPECT_EQ(LinesWith("its cycle lasts"), 1u);
}

}  // namespace
}  // namespace holdrun::testing
