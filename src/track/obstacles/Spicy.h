#pragma once
// One falling chilli of a chilli rain's pool: shown by the rain in place of a hanging chilli, it
// drops straight down fast, lies where it lands for a while, then shrinks away and goes back to
// the pool. It falls too fast for the physics steps to stop it on a floor, so it looks ahead one
// step for ground and lands itself.
#include "platform/core/Component.h"
#include "platform/data/Math.h"
#include "platform/physics/Layers.h"

namespace holdrun {

class Collider;
class Rigidbody;

class Spicy final : public ComponentOf<Spicy> {
  public:
    static constexpr float kFallSpeed = 40.0f;
    static constexpr float kLieSeconds = 5.0f;
    static constexpr float kShrinkRate = 4.5f;  // of the shrink fraction, per second
    static constexpr uint32_t kLandsOn = Layers::Mask({Layers::kGround, Layers::kPlatforms});

    // Settings.
    Handle<Rigidbody> body;
    Handle<Collider> collider;
    // State.
    bool fallingB = false;
    bool landedB = false;
    float fallTime = 0.0f;
    float shrink = 0.0f;  // 0 whole, 1 gone
    glm::vec3 fullScale{1.0f};

    // Shown at the pose, falling, its body dynamic and its collider on.
    void Drop(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& localScale);
    // Back to the pool: hanging still, hidden.
    void Hide();

    void FixedUpdate() override;
    void Update() override;
    // A chilli that touches a runner makes it dizzy and is gone.
    void OnTriggerEnter(Collider& other) override;
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
