/*
 * Works out where a node stands in the world from its local values and its chain of parents.
 * Setters only store a value and mark the subtree dirty; the matrix is rebuilt on the next read,
 * parents first. The world-space setters convert into the parent's space and then go through the
 * local ones. Moves between parents or siblings are also reported to GameObject as structure
 * changes.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace holdrun {

// Only the local values are copied. The new node has no parent or children, starts dirty and does
// not have its scale watched.
Transform::Transform(const Transform& other)
    : Component(other), localPos(other.localPos), localRot(other.localRot), localScl(other.localScl) {}

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}

void Transform::Changed() {
    dirty = true;
    for (Transform* c : children) c->MarkDirty();
}

void Transform::MarkDirty() {
    // The walk can stop here: rebuilding a child's matrix cleans its parent first, so what lies
    // below a dirty node is already dirty.
    if (dirty) return;
    Changed();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty) {
        // Applied right to left: scale, then rotation, then translation. With scale 2 and position
        // (5,0,0), the local point (1,0,0) lands on (7,0,0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPos) * glm::mat4_cast(localRot) *
                          glm::scale(glm::mat4(1.0f), localScl);
        world = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
        dirty = false;
    }
    return world;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    glm::quat r = localRot;
    // Each parent's rotation goes on the left, since it applies after those below it.
    for (const Transform* p = parentTransform; p; p = p->parentTransform) r = p->localRot * r;
    return r;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScl;
    // Multiplied axis by axis without regard to rotation, so under a rotated and unevenly scaled
    // chain this differs from the scale in the matrix.
    for (const Transform* p = parentTransform; p; p = p->parentTransform) s *= p->localScl;
    return s;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPos = p;
    Changed();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    localRot = r;
    Changed();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScl = s;
    Changed();
    if (scaleWatched) GameObject::MarkStructureChanged();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    localPos = p;
    localRot = r;
    Changed();
}

void Transform::SetPosition(const glm::vec3& p) {
    // A parent at (10,0,0) with scale 2 turns the world position (14,0,0) into the local position
    // (2,0,0).
    SetLocalPosition(parentTransform
                         ? glm::vec3(glm::inverse(parentTransform->localToWorldMatrix()) * glm::vec4(p, 1.0f))
                         : p);
}

void Transform::SetRotation(const glm::quat& r) {
    SetLocalRotation(parentTransform ? glm::inverse(parentTransform->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    const auto& s = parentTransform->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& s = parentTransform->children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the size is now the last valid place: among three siblings,
    // index 9 becomes 2.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    GameObject::MarkStructureChanged();
}

Transform* Transform::Find(std::string_view childName) const {
    const size_t slash = childName.find('/');
    const std::string_view head = childName.substr(0, slash);
    for (Transform* c : children) {
        // The first child with this name decides: if the rest of the path is not below it, later
        // children of the same name are not tried.
        if (c->gameObject()->GetName() == head)
            return slash == std::string_view::npos ? c : c->Find(childName.substr(slash + 1));
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

void Transform::DetachFromParent() {
    if (!parentTransform) return;
    auto& s = parentTransform->children;
    s.erase(std::find(s.begin(), s.end(), this));
    parentTransform = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this) return;
    for (Transform* p = newParent; p; p = p->parentTransform)
        if (p == this) return;  // a node cannot move under its own subtree
    // The active state and world pose must be read before the links change, since all three depend
    // on the old parent.
    const bool wasActive = gameObject()->activeInHierarchy();
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    DetachFromParent();
    parentTransform = newParent;
    if (newParent) newParent->children.push_back(this);
    if (worldPositionStays) {
        // Only position and rotation are held. The local scale stays as it was, so the world scale
        // follows the new parent.
        SetPosition(wp);
        SetRotation(wr);
    } else {
        // The local values are unchanged, but the cached matrix was built on the old parent.
        Changed();
    }
    GameObject::MarkStructureChanged();
    gameObject()->RefreshHierarchyActive();
    gameObject()->PropagateActivation(wasActive);
}

}  // namespace holdrun
