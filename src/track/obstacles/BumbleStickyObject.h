#pragma once
// One sticky ball of a cannon's pool: whenever it is shown it flies along its forward axis for a
// moment and then goes back to the pool. A runner it touches is stuck with it and left dizzy.
#include "platform/core/Component.h"

namespace holdrun {

class BumbleStickyCannon;
class Collider;
class Transform;

class BumbleStickyObject final : public ComponentOf<BumbleStickyObject> {
  public:
    static constexpr float kFlightSeconds = 0.5f;

    // Settings.
    float power = 10.0f;  // metres per second
    Handle<Transform> pivot;
    // State.
    Handle<BumbleStickyCannon> cannon;
    float flightTime = 0.0f;

    void OnEnable() override;
    void Update() override;
    void DescribeFields(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace holdrun
