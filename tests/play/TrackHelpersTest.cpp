// The track's helpers over real frames: the line along a part and its fade ahead of the player,
// recorded part motion played back from one ratio, and the plate stack.
#include "RaceFixture.h"
#include "platform/anim/SplineComputer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "track/MovingPartManager.h"
#include "track/PartMovingRecorder.h"
#include "track/PlateParentScript.h"
#include "track/TrackGFXCreator.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class TrackLineTest : public RaceFixture {};

TEST_F(TrackLineTest, DrawsThePartOnceAndShowsOnlyTheStretchAheadOfThePlayer) {
    Start(SimPolicy::Hold);
    GameManager& gm = EnterGameScene();
    // The wait has a limit, so a race that never starts fails at the assert and does not hang the
    // test.
    for (int i = 0; i < 600 && !gm.gameStarted; ++i) sim->Frame();
    ASSERT_TRUE(gm.gameStarted);
    const TrackParentScript& track = *TrackParentScript::trackParentScript;
    SplineComputer* path = track.splineComputers[0].Get();

    GameObject* go = sim->engine().CreateGameObject("Track Line");
    GameObject* pen = sim->engine().CreateGameObject("Pen", go->transform());
    auto* follower = pen->AddComponent<SplineFollower>();
    follower->spline = path;
    auto* line = go->AddComponent<LineRenderer>();
    auto* creator = go->AddComponent<TrackGFXCreator>();
    creator->splineFollower = follower;
    creator->lineRenderer = line;
    // Ten steps along the path make eleven points, both ends included: point 3 lies at 30% of the
    // length.
    creator->resolution = 10;
    creator->maxVisibleDistance = 30.0f;
    for (int i = 0; i < 3; ++i) sim->Frame();

    ASSERT_EQ(line->positionCount(), 11);
    const float length = path->CalculateLength();
    for (int i = 0; i <= 10; ++i) {
        const glm::vec3 expected = path->EvaluateAtDistance(length * static_cast<float>(i) / 10.0f).position;
        EXPECT_LT(glm::distance(line->GetPosition(i), expected), 1e-3f) << "point " << i;
    }
    // Drawn once: a point moved afterwards stays where it was put.
    line->SetPosition(0, glm::vec3(99.0f));
    for (int i = 0; i < 30; ++i) sim->Frame();
    EXPECT_EQ(line->GetPosition(0), glm::vec3(99.0f));

    const PersScript& player = *PersScript::playerPersScript;
    ASSERT_GT(player.thisDistance, 0.0f);
    const float p = player.thisDistance / player.trackLength;
    const float far = 30.0f / player.trackLength;
    EXPECT_NEAR(creator->maxVisibleRatio, far, 1e-5f);
    EXPECT_NEAR(creator->minVisibleRatio, far / 3.0f, 1e-5f);
    struct Case {
        float at;
        float alpha;
    };
    // The line is clear up to the player, half opaque at 30 / 6 = 5 ahead, fully opaque at 10 and
    // gone again at 30. The outer cases, 0.01 beyond each end, show that it stays hidden outside
    // the stretch.
    for (const Case c : {Case{p - 0.01f, 0.0f}, Case{p, 0.0f}, Case{p + far / 6.0f, 0.5f},
                         Case{p + far / 3.0f, 1.0f}, Case{p + far, 0.0f}, Case{p + far + 0.01f, 0.0f}}) {
        const glm::vec4 colour = line->ColorAt(c.at);
        EXPECT_NEAR(colour.a, c.alpha, 0.02f) << "at " << c.at;
        EXPECT_EQ(glm::vec3(colour), glm::vec3(1.0f));
    }
}

// A parent with recorders for children, each recorded from a body falling under gravity.
struct RecordedChain {
    Engine engine;
    Handle<MovingPartManager> manager;
    std::vector<Handle<PartMovingRecorder>> recorders;

    explicit RecordedChain(int parts, int steps) {
        GameObject* parent = engine.CreateGameObject("Chain");
        for (int i = 0; i < parts; ++i) {
            GameObject* part = engine.CreateGameObject("Link " + std::to_string(i), parent->transform());
            part->transform()->SetLocalPosition(glm::vec3(3.0f * static_cast<float>(i), 10.0f, 0.0f));
            part->AddComponent<SphereCollider>();
            part->AddComponent<Rigidbody>();
            auto* r = part->AddComponent<PartMovingRecorder>();
            r->startRecording = true;
            recorders.emplace_back(r);
        }
        // Recorded per physics step, whatever the frames are.
        while (recorders.front()->sampleCount() < steps) engine.Tick(kStep);
        for (auto& r : recorders) r->StopRecording();
        engine.Tick(kStep);
        // Added only once the bodies have fallen, been sampled and been stopped, so that playback
        // cannot move a part while it is still being recorded.
        manager = parent->AddComponent<MovingPartManager>();
        manager->recorders = recorders;
        // Each part plays a quarter of the recording behind the one before: 0, 0.25 and 0.5 for
        // three parts.
        manager->minusRatio = 0.25f;
    }
    // The manager acts on its next tick, so the ratio is set first and the parts can be read as
    // soon as this returns.
    void Play(float ratio) {
        manager->moveRatio = ratio;
        engine.Tick(kStep);
    }
};

TEST(MovingPartTest, RecordsEachPhysicsStepAndStopsWhereItBegan) {
    RecordedChain chain(1, 30);
    PartMovingRecorder& r = *chain.recorders[0];
    ASSERT_EQ(r.sampleCount(), 30);
    EXPECT_EQ(r.positions.front(), glm::vec3(0.0f, 10.0f, 0.0f));
    EXPECT_GT(r.positions[1].y - r.positions[2].y, r.positions[0].y - r.positions[1].y);  // falling faster
    EXPECT_LT(r.positions.back().y, 9.0f);                                                // it fell
    // Stopping puts the part back at its first sample and makes its body kinematic; otherwise
    // gravity would pull it away from the position that playback sets.
    EXPECT_EQ(r.transform()->localPosition(), r.positions.front());
    EXPECT_TRUE(r.gameObject()->GetComponent<Rigidbody>()->isKinematic);
    // Stopped: no more samples, and the kinematic body stays put.
    EXPECT_EQ(r.sampleCount(), 30);
    EXPECT_EQ(r.transform()->localPosition(), r.positions.front());
}

TEST(MovingPartTest, PlaysBackFromOneRatioEachPartBehindTheOneBefore) {
    RecordedChain chain(3, 41);             // samples 0..40
    ASSERT_EQ(chain.manager->maxIndex, 0);  // not yet started
    struct Case {
        float ratio;
        float samples[3];  // where each part is in its recording; lag 0, -0.25, -0.5
    };
    // The sample is (ratio - lag) * 40, held to 0..40. At 0.8 the parts read 0.8, 0.55 and 0.3,
    // which is 32, 22 and 12. The clamp comes after the lag: at 2.0 even the last part, at 1.5, is
    // held to 40, where clamping first would give 40, 30 and 20.
    const Case cases[] = {
        {0.0f, {0, 0, 0}},    {0.5f, {20, 10, 0}},
        {0.8f, {32, 22, 12}}, {0.51f, {20.4f, 10.4f, 0.4f}},  // between samples
        {1.0f, {40, 30, 20}}, {2.0f, {40, 40, 40}},           // clamped
    };
    for (const Case& c : cases) {
        chain.Play(c.ratio);
        ASSERT_EQ(chain.manager->maxIndex, 40);
        for (int i = 0; i < 3; ++i) {
            const PartMovingRecorder& r = *chain.recorders[static_cast<size_t>(i)];
            // Sample 20.4 blends 20 and 21 with a weight of 0.4. A whole number gives the same
            // index twice and a weight of 0, so sample 40 does not read past the end.
            const int f = static_cast<int>(std::floor(c.samples[i]));
            const int k = static_cast<int>(std::ceil(c.samples[i]));
            const glm::vec3 expected =
                Lerp(r.positions[static_cast<size_t>(f)], r.positions[static_cast<size_t>(k)],
                     c.samples[i] - static_cast<float>(f)) +
                glm::vec3(0.0f, 0.0f, 0.32f);  // the spheres do not turn
            EXPECT_LT(glm::distance(r.transform()->localPosition(), expected), 1e-4f)
                << "ratio " << c.ratio << ", part " << i;
        }
    }
}

TEST(MovingPartTest, AnUnchangedRatioLeavesThePartsAlone) {
    RecordedChain chain(1, 10);
    chain.Play(0.5f);
    Transform& t = *chain.recorders[0]->transform();
    // A position put in by hand acts as a probe: it survives only if the manager writes nothing.
    // The last Play shows that a new ratio does overwrite it.
    t.SetLocalPosition(glm::vec3(7.0f));
    chain.Play(0.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(7.0f));
    chain.Play(0.6f);
    EXPECT_NE(t.localPosition(), glm::vec3(7.0f));
}

TEST(MovingPartTest, ARecorderShorterThanTheFirstStopsAtItsEnd) {
    RecordedChain chain(2, 21);
    PartMovingRecorder& second = *chain.recorders[1];
    // Cuts the second recording to samples 0 to 4, while the first keeps its 21 and sets the scale
    // for both: ratio 0.1 means sample 2 and 0.9 means sample 18. Positions and rotations are cut
    // alike to keep the two lists the same length.
    second.positions.resize(5);
    second.rotations.resize(5);
    chain.manager->minusRatio = 0.0f;
    chain.Play(0.1f);  // sample 2 of 5
    const glm::vec3 atSample2 = second.transform()->localPosition();
    EXPECT_LT(glm::distance(atSample2, second.positions[2] + glm::vec3(0, 0, 0.32f)), 1e-4f);
    chain.Play(0.9f);  // sample 18: past its end
    // Past its end the part is not moved to its last sample, 4; it keeps the place it was last
    // given.
    EXPECT_EQ(second.transform()->localPosition(), atSample2);
}

// The stack: a base, one plate to copy, a chest template, a count text and a collider.
struct PlateStack {
    Engine engine;
    Handle<PlateParentScript> stack;
    Handle<Text> count;

    explicit PlateStack(int plates) {
        // The fields below are set after AddComponent, and no test ticks this engine: the stack is
        // built from them when the scope closes. Each field must therefore be set inside it.
        Engine::BuildScope scope;
        GameObject* templates = engine.CreateGameObject("Templates");
        templates->SetActive(false);
        GameObject* chest = engine.CreateGameObject("Chest", templates->transform());
        GameObject* root = engine.CreateGameObject("Plates");
        root->AddComponent<BoxCollider>();
        engine.CreateGameObject("Base", root->transform());
        GameObject* plate = engine.CreateGameObject("Plate", root->transform());
        plate->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
        count = engine.CreateGameObject("Count")->AddComponent<Text>();
        auto* s = root->AddComponent<PlateParentScript>();
        s->plateCount = plates;
        s->interBlockY = 0.5f;
        s->maxPlateCount = plates + 2;
        s->multiplier = 3;
        s->chestTemplate = chest;
        s->countText = count;
        stack = s;
    }
    // Child 0 is the base, the plates follow from 1, and the chest comes last: with four plates it
    // is child 5.
    Transform& Child(int i) const { return *stack->transform()->GetChild(i); }
    float Luminance(int i) const {
        const glm::vec4 c = Child(i).gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color();
        return c.r + c.g + c.b;
    }
};

TEST(PlateStackTest, BuildsTheStackWithTheChestOnTop) {
    PlateStack s(4);
    const PlateParentScript& p = *s.stack;
    ASSERT_EQ(p.transform()->childCount(), 6);  // base, four plates, chest
    EXPECT_EQ(p.PlatesLeft(), 4);
    // Child 2 is the second plate, one step of 0.5 up, and the chest, child 5, sits at 2.0, the
    // height of four plates.
    for (int i = 2; i <= 5; ++i)
        EXPECT_FLOAT_EQ(s.Child(i).localPosition().y, 0.5f * static_cast<float>(i - 1)) << "child " << i;
    EXPECT_EQ(s.Child(5).gameObject()->GetName(), "Chest");
    EXPECT_EQ(s.count->text, "4");
    EXPECT_EQ(p.coinsForPlates, 12);
    // Lighter toward the top; each plate its own material.
    for (int i = 1; i < 4; ++i) EXPECT_LT(s.Luminance(i), s.Luminance(i + 1)) << "plate " << i;
}

TEST(PlateStackTest, EachRemovalTakesTheTopPlateUntilTheLastEndsTheStack) {
    PlateStack s(3);
    PlateParentScript& p = *s.stack;
    // Held by reference, since the chest's child index drops with each plate that is removed.
    Transform& chest = s.Child(4);
    // RemovePlate returns false while plates remain. Each call lowers the chest by 0.5, from 1.5
    // to 1.0 and then to 0.5.
    for (int left = 2; left >= 1; --left) {
        EXPECT_FALSE(p.RemovePlate());
        EXPECT_EQ(p.PlatesLeft(), left);
        EXPECT_EQ(s.count->text, std::to_string(left));
        EXPECT_FLOAT_EQ(chest.localPosition().y, 0.5f * static_cast<float>(left));
        EXPECT_TRUE(p.IsEnabled());
    }
    // Taking the last plate returns true, and the same call turns off the script, the collider and
    // the count text.
    EXPECT_TRUE(p.RemovePlate());
    EXPECT_EQ(p.PlatesLeft(), 0);
    EXPECT_FALSE(p.IsEnabled());
    EXPECT_FALSE(p.gameObject()->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_FALSE(s.count->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(chest.localPosition().y, 0.0f);
    // A finished stack is left alone: the base and the chest stay.
    EXPECT_TRUE(p.RemovePlate());
    EXPECT_EQ(p.transform()->childCount(), 2);
}

}  // namespace
}  // namespace holdrun::testing
