#pragma once
// A smasher's head: it squashes runners into rolling balls through its capsule, and a splat
// lands on the part three levels under it (first child of the first child of the first child).
#include "platform/core/Component.h"

namespace holdrun {

class CapsuleCollider;

class Smasher final : public ComponentOf<Smasher> {
  public:
    // Set-up.
    Handle<CapsuleCollider> capsuleCollider;
    Handle<Transform> splatBlade;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void DescribeFields(FieldVisitor& v) override {
        v.Reference("capsuleCollider", capsuleCollider);
        v.Reference("splatBlade", splatBlade);
    }
};

}  // namespace holdrun
