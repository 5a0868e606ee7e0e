/*
 * Makes runners that touch the capsule roll, and finds the surface for splats among its children.
 */
#include "track/obstacles/Smasher.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/PersScript.h"
#include "track/obstacles/RunnerContact.h"

namespace holdrun {

void Smasher::Awake() {
    if (!capsuleCollider) capsuleCollider = gameObject()->GetComponent<CapsuleCollider>();
    Transform* t = transform();
    // A level without children ends the walk with null, so the chain must be built before Awake.
    for (int level = 0; level < 3 && t; ++level) t = t->childCount() > 0 ? t->GetChild(0) : nullptr;
    if (!splatBlade) splatBlade = t;
}

void Smasher::OnTriggerEnter(Collider& other) {
    PersScript* runner = RunnerContact::RunnerOf(other, capsuleCollider.Get());
    // A runner already rolling is left alone.
    if (runner && !runner->rollB) runner->Roll(3.0f);
}

}  // namespace holdrun
