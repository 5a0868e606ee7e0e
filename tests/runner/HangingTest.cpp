// The hanging traversals on a real level: the rope's hands on their targets, the glider's plane
// carried and let go.
#include <functional>

#include "../play/RaceFixture.h"
#include "camera/CameraSetter.h"
#include "platform/core/Transform.h"
#include "play/LevelOverride.h"
#include "runner/HandTargetScript.h"
#include "runner/IKHandsFREE.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {
namespace {

constexpr int kRiverBend = 2;
constexpr float kBeforeRope = 218.0f;

class HangingTest : public RaceFixture {
  protected:
    void TearDown() override {
        LevelOverride::trackIndex = -1;
        LevelOverride::startDistance = 0.0f;
        RaceFixture::TearDown();
    }

    void StartLevel(int track, float distance) {
        LevelOverride::trackIndex = track;
        LevelOverride::startDistance = distance;
        Start(SimPolicy::Hold);
        game = &EnterGameScene();
        ASSERT_TRUE(RunUntil([&] { return game->gameStarted; }, 60 * 10));
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 60 * 30) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            sim->Frame();
        }
        return done();
    }

    PersScript& Player() { return *PersScript::playerPersScript.Get(); }

    Handle<GameManager> game;
};

// A runner put down mid-track has passed the markers behind it: it neither falls through the trap
// door nor swims behind it on its way to the rope, nor takes the rope on its way to the glider.
TEST_F(HangingTest, MidTrackStartPerformsNoActionBehindIt) {
    struct Case {
        float start;
        std::string_view ahead;  // the first traversal the runner meets
    };
    const Case cases[] = {{kBeforeRope, "StartRope"}, {262.0f, "StartGlider"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        StartLevel(kRiverBend, c.start);
        PersScript& p = Player();
        const TrackParentScript* t = TrackParentScript::trackParentScript.Get();
        ASSERT_FALSE(t->actionsDistances.empty());
        ASSERT_LT(t->actionsDistances.front(), c.start) << "no marker behind the start";
        bool offTheRoad = false;
        ASSERT_TRUE(RunUntil([&] {
            offTheRoad = offTheRoad || p.trapFallB || p.trappedB || p.swimB || p.injuredB;
            return !p.performedActions.empty();
        })) << "the runner met no marker";
        EXPECT_FALSE(offTheRoad);
        EXPECT_EQ(p.performedActions.front(), c.ahead);
        TearDown();
    }
}

// On the rope each hand reaches its own target, which rides the path ahead of the runner at its
// offset; the targets and the IK go away with the rope.
TEST_F(HangingTest, RopeHandsHoldTheirTargetsAndLetGoAtTheEnd) {
    StartLevel(kRiverBend, kBeforeRope);
    PersScript& p = Player();
    ASSERT_TRUE(RunUntil([&] { return p.ropedB; })) << "the rope never took the runner";
    for (int i = 0; i < 30; ++i) sim->Frame();
    ASSERT_TRUE(p.ropedB);
    IKHandsFREE* ik = p.ikHands.Get();
    ASSERT_NE(ik, nullptr);
    EXPECT_TRUE(ik->IsEnabled());
    const float offsets[2] = {p.leftIKOffset, p.rightIKOffset};
    for (size_t h = 0; h < 2; ++h) {
        const HandTargetScript* target = p.IKHandScripts[h].Get();
        ASSERT_NE(target, nullptr);
        EXPECT_FLOAT_EQ(target->offset, offsets[h]);
        // The target rides ahead of the runner along its heading, above it.
        const glm::vec3 local = p.carrier()->InverseTransformPoint(target->transform()->position());
        EXPECT_NEAR(local.z, offsets[h], 0.25f) << "hand " << h;
        EXPECT_GT(local.y, 1.5f) << "hand " << h;
        // The hand is where its target is, within what the arm can reach.
        EXPECT_LT(glm::length(p.handBones[h]->position() - target->transform()->position()), 0.1f)
            << "hand " << h;
    }
    ASSERT_TRUE(RunUntil([&] { return !p.ropedB; })) << "the rope never let the runner go";
    EXPECT_FALSE(ik->IsEnabled());
    for (auto& t : p.IKHandScripts) EXPECT_FALSE(t->gameObject()->activeSelf());
}

// A plane is taken under the runner's carrier, the hands on its grips, and flies off on its own
// when let go; the runner keeps running.
TEST_F(HangingTest, GliderPlaneIsCarriedThenFliesOff) {
    StartLevel(kRiverBend, 262.0f);
    PersScript& p = Player();
    ASSERT_TRUE(RunUntil([&] { return p.glideB; })) << "the glider never took the runner";
    Transform* plane = p.planeTr.Get();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->parent(), p.carrier());
    for (int i = 0; i < 20; ++i) sim->Frame();
    Transform* grips = plane->Find("IK_Hands_Targets");
    ASSERT_NE(grips, nullptr);
    for (int h = 0; h < 2; ++h)
        EXPECT_LT(
            glm::length(p.handBones[static_cast<size_t>(h)]->position() - grips->GetChild(h)->position()),
            0.1f)
            << "hand " << h;
    const float before = p.overallDistance;
    ASSERT_TRUE(RunUntil([&] { return !p.glideB; })) << "the glider never let the runner go";
    EXPECT_GT(p.overallDistance, before + 30.0f);
    EXPECT_FALSE(p.ikHands->IsEnabled());
    EXPECT_NE(plane->parent(), p.carrier());
    int flying = 0;
    for (Transform* f : plane->Find("Plane_Paths")->GetChildren()) flying += f->gameObject()->activeSelf();
    EXPECT_EQ(flying, 1);
}

}  // namespace
}  // namespace holdrun::testing
