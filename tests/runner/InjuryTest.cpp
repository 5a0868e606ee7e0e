// Injuries in a real race: the revive wait and what holds it back, one wait for repeated
// injuries, the kick and slice counters, the knock-over's rest tests and stand-up, and the
// damaging obstacles of the gallery track each leaving their mark on a runner caught in them.
#include <functional>

#include "../play/RaceFixture.h"
#include "content/GalleryTrack.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RagdollBlender.h"
#include "platform/physics/Rigidbody.h"
#include "play/LevelOverride.h"
#include "track/ObstacleDetector.h"
#include "track/ObstacleStateHandler.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class InjuryTest : public RaceFixture {
  protected:
    void TearDown() override {
        PersScript::fullLevelReviveDivider = 0.0f;
        LevelOverride::trackIndex = -1;
        LevelOverride::startDistance = 0.0f;
        RaceFixture::TearDown();
    }

    GameManager& StartRace(SimPolicy policy = SimPolicy::Release) {
        Start(policy);
        GameManager& gm = EnterGameScene();
        game = &gm;
        EXPECT_TRUE(RunUntil([&] { return game->gameStarted; }, 60 * 10));
        sim->Frame();
        return gm;
    }

    // Frames until `done`, at most `frames`; the count run, or -1 when it never came.
    int FramesUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return i;
            sim->Frame();
        }
        return done() ? frames : -1;
    }
    bool RunUntil(const std::function<bool()>& done, int frames) { return FramesUntil(done, frames) >= 0; }

    PersScript& Player() { return *PersScript::playerPersScript.Get(); }
    PersScript& ABot() {
        for (auto& r : game->persScripts)
            if (r && r->PlayAsBot) return *r.Get();
        ADD_FAILURE() << "no bot";
        return Player();
    }

    Handle<GameManager> game;
};

// ---------------------------------------------------------------- the revive wait

// T = revive time / divider, the divider only for the player; the runner is whole one frame after
// the first safe check that follows T.
TEST_F(InjuryTest, TheReviveWaitLastsTheReviveTimeOverThePlayersDivider) {
    const struct {
        const char* name;
        bool player;
        float divider;
        float seconds;
    } kCases[] = {
        {"player, no full-level revive", true, 0.0f, 3.0f},
        {"player, divider 2", true, 2.0f, 1.5f},
        {"bot, divider 2 is not its own", false, 2.0f, 3.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StartRace();
        PersScript& r = c.player ? Player() : ABot();
        r.thisRegenerationTime = 3.0f;
        PersScript::fullLevelReviveDivider = c.divider;
        r.Dizzy(false);
        ASSERT_TRUE(r.injuredB);
        EXPECT_TRUE(r.regenerationB && r.dizzyB);
        Handle<PersScript> h(&r);
        const int frames = FramesUntil([&] { return !h || !h->injuredB; }, 60 * 8);
        ASSERT_TRUE(h);
        EXPECT_NEAR(frames * kDt, c.seconds, 4.0f * kDt);
        EXPECT_FALSE(h->dizzyB || h->regenerationB);
        EXPECT_EQ(h->thisRegenerationTimer, 0.0f);
        PersScript::fullLevelReviveDivider = 0.0f;
        sim.reset();
    }
}

// An obstacle part inside the runner's body volume keeps it injured, checking each frame, and
// it regrows as soon as the part has gone.
TEST_F(InjuryTest, ARunnerWaitsWhileABladeIsInsideItsBodyVolume) {
    StartRace();
    PersScript& r = Player();
    r.Dizzy(false);
    GameObject* block = sim->engine().CreateGameObject("Revive Block");
    block->SetLayer(Layers::kBlade);
    block->SetTag("Revive Block");
    block->transform()->SetPosition(r.transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f));
    block->transform()->SetLocalScale(glm::vec3(6.0f, 3.0f, 12.0f));
    block->AddComponent<BoxCollider>()->isTrigger = true;
    for (int i = 0; i < 60 * 5; ++i) sim->Frame();
    EXPECT_TRUE(r.injuredB) << "two seconds past its revive time, the blade still inside";
    ASSERT_TRUE(r.Detector);
    EXPECT_TRUE(r.Detector->HasObstacleInside);
    sim->engine().Destroy(block);
    const int frames = FramesUntil([&] { return !r.injuredB; }, 60);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 6) << "regrows a few physics steps after the blade left";
}

// With safe windows on its obstacle the runner regrows only at a time of the cycle inside them.
TEST_F(InjuryTest, AnObstacleWithSafeWindowsLetsARunnerRegrowOnlyWithinThem) {
    StartRace();
    PersScript& r = Player();
    ASSERT_TRUE(r.bot.activeObstacle);
    ObstacleStateHandler& h = *r.bot.activeObstacle.Get();
    ASSERT_GT(h.AnimationDuration, 1.0f);
    h.UseSafeRegenTimers = true;
    h.SafeRegenTimeStart = 0.6f * h.AnimationDuration;
    h.SafeRegenTImeEnd = 0.7f * h.AnimationDuration;
    r.Dizzy(false);
    float lastTime = -1.0f;
    const int frames = FramesUntil(
        [&] {
            if (!r.injuredB) return true;
            lastTime = h.CurrentAnimationTime;
            return false;
        },
        60 * 20);
    ASSERT_GE(frames, 0) << "never regrew";
    EXPECT_GE(frames * kDt, r.thisRegenerationTime - 2.0f * kDt);
    EXPECT_GE(lastTime, h.SafeRegenTimeStart) << "the passing check saw the cycle inside the window";
    EXPECT_LE(lastTime, h.SafeRegenTImeEnd);
}

// A second injury during the wait restarts the one wait (no second routine) and keeps the time
// already waited: the runner regrows once, on the first injury's schedule.
TEST_F(InjuryTest, RepeatedInjuriesShareOneWaitAndRegrowOnce) {
    StartRace();
    PersScript& r = Player();
    const int slicesBefore = r.slicesCount;
    r.Dizzy(false);
    sim->Frame();
    const size_t routines = sim->engine().routineCount();
    for (int i = 0; i < 60; ++i) sim->Frame();
    r.Crowl(false);
    r.Dizzy(false);
    EXPECT_LE(sim->engine().routineCount(), routines + 1)
        << "the crawl's hop routine at most, no second wait";
    const int frames = FramesUntil([&] { return !r.injuredB; }, 60 * 6);
    EXPECT_NEAR((frames + 61) * kDt, r.thisRegenerationTime, 4.0f * kDt);
    EXPECT_FALSE(r.crowlB || r.dizzyB);
    EXPECT_EQ(r.slicesCount, slicesBefore + 1) << "one regrowth, counted once";
    for (int i = 0; i < 60 * 4; ++i) sim->Frame();
    EXPECT_EQ(r.slicesCount, slicesBefore + 1) << "no late second regrowth";
}

// ---------------------------------------------------------------- counters

TEST_F(InjuryTest, ARegrowthCountsAKickForHitsAndHammersAndASliceOtherwise) {
    const struct {
        const char* name;
        std::function<void(PersScript&)> injure;
        int kicks;
        int slices;
    } kCases[] = {
        {"hit from behind", [](PersScript& r) { r.Hit(3.0f, nullptr); }, 1, 0},
        {"frontal hit", [](PersScript& r) { r.FrontalHit(nullptr); }, 1, 0},
        {"hammered", [](PersScript& r) { r.Hummered(r.transform(), nullptr); }, 1, 0},
        {"cut: crawl", [](PersScript& r) { r.Crowl(false); }, 0, 1},
        {"cut: half", [](PersScript& r) { r.Half(); }, 0, 1},
        {"rolled", [](PersScript& r) { r.Roll(3.0f); }, 0, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StartRace();
        PersScript& r = Player();
        c.injure(r);
        ASSERT_TRUE(r.injuredB);
        ASSERT_TRUE(RunUntil([&] { return !r.injuredB; }, 60 * 6));
        EXPECT_EQ(r.kicksCount, c.kicks);
        EXPECT_EQ(r.slicesCount, c.slices);
        EXPECT_FALSE(r.hitB || r.hummeredB || r.crowlB || r.halfB || r.rollB || r.dizzyB);
        EXPECT_EQ(r.targetSpeed, r.maxSpeed);
        sim.reset();
    }
}

// ---------------------------------------------------------------- knock-over

// Rest tests at 0.5 s and then every 0.1 s; after the ninth the runner stands up however the body
// still moves. Lying face down it gets up 0.4 s later, on its back it kips up in 1.5 s.
TEST_F(InjuryTest, APushedRunnerStandsUpAfterItsRestTestsOrAtTheTenth) {
    const struct {
        const char* name;
        float speed;         // held on every body each frame
        float lyingSeconds;  // push to the ragdoll's end
    } kCases[] = {
        {"lies still", 0.0f, 0.5f},
        {"keeps sliding", 3.0f, 1.4f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StartRace();
        PersScript& r = Player();
        r.Pushed({0.0f, 0.0f, 0.0f}, nullptr, 3.0f, false);
        ASSERT_TRUE(r.pushedB && r.injuredB);
        EXPECT_FALSE(r.regenerationB) << "a push does not wait for the revive time";
        RagdollBlender* blender = r.ragdollBlender.Get();
        ASSERT_NE(blender, nullptr);
        EXPECT_EQ(blender->state, ERagdollState::Ragdoll);
        EXPECT_EQ(blender->weight, 1.0f) << "completed at once";
        Rigidbody* root = blender->rootBody();
        ASSERT_NE(root, nullptr);
        const int frames = FramesUntil(
            [&] {
                if (r.ragdollParentGO->activeSelf())
                    for (const RagdollBoneSlot& s : blender->boneSlots) {
                        Rigidbody* b = s.physicsBone->gameObject()->GetComponent<Rigidbody>();
                        b->SetVelocity(glm::vec3(c.speed, 0.0f, 0.0f));
                        b->SetAngularVelocity(glm::vec3(0.0f));
                    }
                return !r.ragdollParentGO->activeSelf();
            },
            60 * 4);
        EXPECT_NEAR(frames * kDt, c.lyingSeconds, 3.0f * kDt);
        EXPECT_EQ(blender->state, ERagdollState::Animated);
        EXPECT_TRUE(r.animator->IsEnabled());
        const bool kipUp = r.animator->IsInState("Kip Up");
        const int standing = FramesUntil([&] { return !r.pushedB; }, 60 * 3);
        EXPECT_NEAR(standing * kDt, kipUp ? 1.5f : 0.4f, 3.0f * kDt);
        EXPECT_FALSE(r.injuredB);
        sim.reset();
    }
}

// The stand-up puts the runner back on the road where its body came to rest; with no road under
// the body it keeps its place on the path.
TEST_F(InjuryTest, TheStandUpReturnsTheRunnerToThePathWhereItsBodyLies) {
    StartRace();
    PersScript& r = Player();
    const float before = r.overallDistance;
    r.Pushed({0.0f, 3.0f, 9.0f}, nullptr, 3.0f, false);
    const SplineComputer* path = r.splineFollower->spline.Get();
    ASSERT_NE(path, nullptr);
    const Transform* hips = r.ragdollBlender->boneSlots[0].physicsBone.Get();
    float lyingAt = 0.0f;  // along the path, the last frame the body lay there
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!r.ragdollParentGO->activeSelf()) return true;
            lyingAt = path->spline().Project(hips->position());
            return false;
        },
        60 * 3));
    EXPECT_GT(r.overallDistance, before + 1.0f) << "thrown forward along the road";
    EXPECT_NEAR(r.thisDistance, lyingAt, 0.3f) << "level with where the body lay";
    ASSERT_TRUE(RunUntil([&] { return !r.pushedB; }, 60 * 3));

    // Over a gap: the body far off to the side of the road.
    const float atRest = r.overallDistance;
    r.Pushed({0.0f, 0.0f, 0.0f}, nullptr, 3.0f, false);
    sim->Frame();
    for (const RagdollBoneSlot& s : r.ragdollBlender->boneSlots)
        s.physicsBone->SetPosition(s.physicsBone->position() + glm::vec3(200.0f, -50.0f, 0.0f));
    ASSERT_TRUE(RunUntil([&] { return !r.ragdollParentGO->activeSelf(); }, 60 * 3));
    EXPECT_NEAR(r.overallDistance, atRest, 0.5f);
}

// ---------------------------------------------------------------- regrowth

TEST(RegrowthTest, ARegrowthWithNoTimeLeftAfterItsDelayIsAtOnceNotADivisionByNothing) {
    const struct {
        float reviveTime;
        float speed;
    } kCases[] = {{3.0f, 1.0f / 1.5f}, {2.0f, 2.0f}, {1.52f, 0.0f}, {1.5f, 0.0f}, {0.8f, 0.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.reviveTime);
        const float v = PersScript::RegrowSpeed(1.0f, c.reviveTime, 1.5f);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_NEAR(v, c.speed, 1e-5f);
    }
}

// ---------------------------------------------------------------- damaging obstacles

// A runner left standing in each damaging obstacle of the gallery is caught by it in a cycle.
TEST_F(InjuryTest, EachDamagingObstacleLeavesItsMarkOnARunnerStandingInIt) {
    const struct {
        const char* kind;
        bool PersScript::*flag;
        bool injures;  // the blender only hides a runner until its lid lifts
    } kCases[] = {
        {"glove", &PersScript::pushedB, true},      {"pin", &PersScript::pushedB, true},
        {"pusher", &PersScript::pushedB, true},     {"hammer", &PersScript::hummeredB, true},
        {"smasher", &PersScript::rollB, true},      {"blender", &PersScript::mixerB, false},
        {"chilli_rain", &PersScript::dizzyB, true},
    };
    const auto kinds = ObstacleKinds::All();
    LevelOverride::trackIndex = ContentLibrary::AddTrack(GalleryTrack::Build());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        size_t index = kinds.size();
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i]->Name() == c.kind) index = i;
        ASSERT_LT(index, kinds.size());
        LevelOverride::startDistance = GalleryTrack::KindDistance(index);
        StartRace();
        PersScript& r = Player();
        EXPECT_TRUE(RunUntil([&] { return r.*c.flag; }, 60 * 12)) << "never caught";
        EXPECT_EQ(r.injuredB, c.injures);
        sim.reset();
    }
}

}  // namespace
}  // namespace holdrun::testing
