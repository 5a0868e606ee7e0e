/*
 * Lists a shoe's handles for the field visitor and fills the two that concern its visible child.
 */
#include "runner/Shoes.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/MeshRenderer.h"

namespace holdrun {

void Shoes::DescribeFields(FieldVisitor& v) {
    v.Reference("childGO", childGO);
    v.Reference("meshRenderer", meshRenderer);
    v.Reference("colliderShoes", colliderShoes);
    v.Reference("rb", rb);
}

void Shoes::TakeVisibleChild() {
    Transform* t = transform();
    // With no child both handles keep their earlier values, so a repeated call can't clear them.
    if (t->childCount() == 0) return;
    GameObject* child = t->GetChild(0)->gameObject();
    childGO = child;
    meshRenderer = child->GetComponent<MeshRenderer>();
}

}  // namespace holdrun
