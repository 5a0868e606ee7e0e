#pragma once
// A conveyor belt's volume: loose ragdoll pieces inside it ride along its forward axis.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace holdrun {

class ConveyorTrigger final : public ComponentOf<ConveyorTrigger> {
  public:
    // Settings.
    float speed = 3.0f;  // metres per second
    Handle<Collider> collider;

    void DescribeFields(FieldVisitor& v) override {
        v.Setting("speed", speed);
        v.Reference("collider", collider);
    }
};

}  // namespace holdrun
