/*
 * Finds the runner a touched collider belongs to by tag, box overlap and parent search.
 */
#include "track/obstacles/RunnerContact.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/PersScript.h"

namespace holdrun {

PersScript* RunnerContact::RunnerOf(const Collider& other, const Collider* own) {
    const GameObject* go = other.gameObject();
    if (!go->CompareTag(kBodyTag)) return nullptr;
    if (own) {
        const Bounds a = own->bounds();
        const Bounds b = other.bounds();
        // A gap on one axis is enough to part the boxes; boxes that just touch still count.
        if (glm::any(glm::greaterThan(glm::abs(a.center - b.center), a.extents + b.extents))) return nullptr;
    }
    return go->GetComponentInParent<PersScript>();
}

}  // namespace holdrun
