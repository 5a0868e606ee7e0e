#pragma once
// A shoe: worn on a runner's shin over the foot, or its loose copy that flies off when thrown.
#include "platform/core/Component.h"

namespace holdrun {

class Collider;
class MeshRenderer;
class Rigidbody;

class Shoes final : public ComponentOf<Shoes> {
  public:
    Handle<GameObject> childGO;  // the visible shoe, the first child
    Handle<MeshRenderer> meshRenderer;
    Handle<Collider> colliderShoes;
    Handle<Rigidbody> rb;

    void DescribeFields(FieldVisitor& v) override;

    // Takes the first child as the visible shoe and its renderer.
    void TakeVisibleChild();
};

}  // namespace holdrun
