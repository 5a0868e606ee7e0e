#pragma once
// A hammer's head: it flattens runners only while `isWorking` (animated: the fall and the blow),
// through its collider (the box when there is one, else the mesh, else the sphere).
#include "platform/core/Component.h"

namespace holdrun {

class Collider;

class HummerScript final : public ComponentOf<HummerScript> {
  public:
    // State, animated.
    bool isWorking = false;

    // Set-up.
    Handle<Collider> hummerCollider;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void DescribeFields(FieldVisitor& v) override {
        v.State("isWorking", isWorking);
        v.Reference("hummerCollider", hummerCollider);
    }
};

}  // namespace holdrun
