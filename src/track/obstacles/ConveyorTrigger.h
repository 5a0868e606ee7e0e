#pragma once
// A conveyor belt's volume: loose ragdoll pieces inside it ride along its forward axis.
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace holdrun {

class ConveyorTrigger final : public ComponentOf<ConveyorTrigger> {
  public:
    // Settings.
    float speed = 3.0f;  // metres per second
    Handle<Collider> collider;

    // State: the pieces on the belt.
    std::vector<Handle<Transform>> riders;

    void DescribeFields(FieldVisitor& v) override;

    void Awake() override;
    void FixedUpdate() override;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace holdrun
