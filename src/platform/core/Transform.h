/*
 * Stores a node's local position, rotation and scale and derives its world-space values from them
 * on request. Those reads use the cached matrix or walk up the parents, while writes go through
 * setters that invalidate the cache for the whole subtree. Parent pointer and child list are two
 * sides of one link and must change together, as SetParent does.
 */
#pragma once
// Position, rotation and scale in a parent chain. The world matrix is cached and recomputed only
// when something above it moved.
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class Transform final : public Component {
  public:
    Transform() = default;
    Transform(const Transform& other);
    Component* CloneComponent() const override { return new Transform(*this); }
    std::string_view TypeName() const override { return "Transform"; }

    Transform* parent() const { return parentTransform; }
    // Puts the node last among the new parent's children, or makes it a root when given null.
    // Naming itself, its current parent or a node below it does nothing.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // A root gives 0, the same as a first child.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* Find(std::string_view childName) const;  // direct children only, "a/b" walks down
    Transform* root();

    const glm::vec3& localPosition() const { return localPos; }
    const glm::quat& localRotation() const { return localRot; }
    const glm::vec3& localScale() const { return localScl; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    // The axes come from the rotation alone, so scale does not stretch them.
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

    // Refers to the cache itself, which a later read may overwrite after a move; copy it to keep
    // an old pose.
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Directions are only rotated: unlike points, they ignore position and scale.
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    const std::vector<Transform*>& GetChildren() const { return children; }

    // From now on a change of this scale counts as a structure change (see GameObject): interface
    // layout reads the scales of its elements.
    void WatchScale() { scaleWatched = true; }

  private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void Changed();
    void DetachFromParent();

    Transform* parentTransform = nullptr;
    // Lists each child once, in sibling order. Detaching and reordering search the list for the
    // node and rely on finding it.
    std::vector<Transform*> children;
    glm::vec3 localPos{0.0f};
    // The first number is w, so this is the identity rotation.
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScl{1.0f};
    // Mutable so that a const read can rebuild it; valid only while dirty is false.
    mutable glm::mat4 world{1.0f};
    mutable bool dirty = true;
    bool scaleWatched = false;
};

}  // namespace holdrun
