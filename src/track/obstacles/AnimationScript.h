#pragma once
// Drives a part to and fro along its local x between -maxX and +maxX, fastest where `speedCurve`
// says, and spins it about its local z: a grinder wheel rolling across the road. Runs on physics
// ticks, so its motion follows the physics clock.
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"

namespace holdrun {

class AnimationScript final : public ComponentOf<AnimationScript> {
  public:
    // Settings.
    Handle<Transform> movingPart;  // the first child, unless set
    float maxX = 2.0f;
    float minSpeed = 1.0f;
    float maxSpeed = 3.0f;
    AnimationCurve
        speedCurve;  // of the position fraction (0 at -maxX, 1 at +maxX) to 0..1 between the speeds
    float rotationSpeed = 0.0f;  // degrees per second about z

    // State.
    float direction = 1.0f;

    void Awake() override;
    void FixedUpdate() override;
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
