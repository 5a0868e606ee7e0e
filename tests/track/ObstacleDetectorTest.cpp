/*
 * Checks which trigger volumes raise HasObstacleInside, how long the flag bridges a blade that
 * flickers, and how the detector is stretched along a lying body. Runner hangs a detector on a new
 * bot and Volume places a trigger box beside it, each within a build scope. The tests then tick
 * the engine before they read the flag, because the overlap is found by the running simulation.
 * Tests that loop destroy their objects at the end of a pass, so that the next one starts with an
 * empty scene.
 */
#include "ObstacleFixture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "slicing/CutterTrigger.h"
#include "track/ObstacleDetector.h"

namespace holdrun::testing {
namespace {

// Shows its blade on every other physics step, as a fast blade passing a lying runner does.
struct BladeBlinker : ComponentOf<BladeBlinker> {
    Handle<Collider> blade;
    // While true the blade keeps toggling; the frame rate test clears it to take the blade away
    // for good.
    bool blinkB = true;
    void FixedUpdate() override {
        // Toggling once per physics step rather than per frame keeps the blade present on half the
        // steps at any frame rate.
        if (blade && blinkB) blade->SetEnabled(!blade->IsEnabled());
    }
};

class ObstacleDetectorTest : public ObstacleFixture {
  protected:
    ObstacleDetector* Runner() {
        Engine::BuildScope build;
        return ObstacleDetector::AddTo(*engine.CreateGameObject("Bot"));
    }
    Collider* Volume(int layer, bool cutter, const char* tag = "") {
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject("Volume");
        go->transform()->SetPosition({0.0f, 1.0f, 0.0f});
        go->SetLayer(layer);
        go->SetTag(tag);
        auto* box = go->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {0.5f, 0.5f, 0.5f};
        if (cutter) go->AddComponent<CutterTrigger>();
        return box;
    }
};

TEST_F(ObstacleDetectorTest, OnlyBladesAndReviveBlocksCount) {
    const struct {
        const char* name;
        int layer;
        bool cutter;
        const char* tag;
        bool detected;
    } cases[] = {
        {"blade", Layers::kBlade, true, "", true},
        {"revive block", Layers::kBlade, false, "Revive Block", true},
        {"jump trigger on the blade layer", Layers::kBlade, false, "JumpTrigger", false},
        {"blade on another layer", Layers::kGround, true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleDetector* d = Runner();
        Collider* v = Volume(c.layer, c.cutter, c.tag);
        Run(5);
        EXPECT_EQ(d->HasObstacleInside, c.detected);
        // The volume is destroyed while it still overlaps the detector, so a raised flag has to
        // fall without the volume moving out first.
        engine.DestroyImmediate(v->gameObject());
        Run(5);
        EXPECT_FALSE(d->HasObstacleInside);
        // The detector sits on an object of its own below the bot, so destroying its parent
        // removes both.
        engine.DestroyImmediate(d->gameObject()->transform()->parent()->gameObject());
    }
}

// At 120 frames a second over 50 physics steps, most frames have no step; the grace is one
// physics step, so a blade inside on every other step is always inside.
TEST_F(ObstacleDetectorTest, TheGraceIsOnePhysicsStepAtAnyFrameRate) {
    for (float fps : {120.0f, 50.0f, 30.0f}) {
        SCOPED_TRACE(fps);
        ObstacleDetector* d = Runner();
        Collider* blade = Volume(Layers::kBlade, true);
        auto* blinker = engine.CreateGameObject("Blinker")->AddComponent<BladeBlinker>();
        blinker->blade = blade;
        // Warms up for 0.2 s, for example 24 frames at 120 a second, so the blade has been seen
        // before counting starts.
        Run(static_cast<int>(fps / 5), 1.0f / fps);
        int frames = 0, inside = 0;
        for (; frames < static_cast<int>(fps * 2); ++frames) {
            engine.Tick(1.0f / fps);
            // The flag adds 1 when set, so a single frame without it leaves the sum below the
            // frame count.
            inside += d->HasObstacleInside;
        }
        EXPECT_EQ(inside, frames);
        // Gone for good: empty after two steps without it.
        blinker->blinkB = false;
        // The blinker has to be stopped first, or its next physics step would switch the collider
        // back on.
        blade->SetEnabled(false);
        Run(static_cast<int>(fps / 10) + 2, 1.0f / fps);
        EXPECT_FALSE(d->HasObstacleInside);
        engine.DestroyImmediate(blade->gameObject());
        engine.DestroyImmediate(blinker->gameObject());
        engine.DestroyImmediate(d->gameObject()->transform()->parent()->gameObject());
    }
}

TEST_F(ObstacleDetectorTest, UpdateColliderSpansTheLyingBody) {
    ObstacleDetector* d = Runner();
    d->SizeOffset = {0.2f, -0.4f, 0.1f};
    d->PosOffset = {0.0f, 0.0f, 0.3f};
    // 2 m apart on the ground and 5 m apart in height: only the first counts.
    d->UpdateCollider({1.0f, 0.0f, 1.0f}, {1.0f, 5.0f, 3.0f});
    const Transform& t = *d->transform();
    EXPECT_NEAR(t.localScale().x, 1.2f, 1e-5f);
    EXPECT_NEAR(t.localScale().y, 0.6f, 1e-5f);
    // 2 m of ground distance, 1 for the body itself and the 0.1 size offset; counting the height
    // would give far more.
    EXPECT_NEAR(t.localScale().z, 3.1f, 1e-5f);
    // Half of the 0.6 height, which rests the box on the ground.
    EXPECT_NEAR(t.localPosition().y, 0.3f, 1e-5f);
    EXPECT_NEAR(t.localPosition().z, 1.8f, 1e-5f);
    EXPECT_EQ(d->gameObject()->GetName(), "Obstacle Detector of Bot");
}

}  // namespace
}  // namespace holdrun::testing
