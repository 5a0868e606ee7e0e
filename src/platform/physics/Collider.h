#pragma once
// The shapes physics sees. A collider on an object with a Rigidbody, or under one, belongs to that
// body; one without is static and follows its transform when something moves it. Layer and tag
// are its object's. Settings may change at any time; the world picks them up before its next step.
#include <memory>

#include "platform/core/Component.h"
#include "platform/scene/Mesh.h"

namespace holdrun {

class Rigidbody;
struct ColliderNative;  // the world's side of a collider

enum class EColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Behaviour {
  public:
    Collider() = default;
    // Settings only: a copy gets its own shape in the world once it is enabled.
    Collider(const Collider& other);
    ~Collider() override;

    bool AffectsLayout() const override { return false; }

    // Settings
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    virtual EColliderShape shapeType() const = 0;
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape.
    Bounds bounds() const;
    // The point of the shape nearest to `position`; the position itself when it is inside. A
    // triangle mesh (not convex) answers with the nearest point of its bounds.
    glm::vec3 ClosestPoint(const glm::vec3& position) const;

    void OnEnable() final;
    void OnDisable() final;
    void DescribeFields(FieldVisitor& visitor) override;

  private:
    friend class PhysicsWorld;
    ColliderNative* native = nullptr;
    Handle<Rigidbody> rigidbody;
};

class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
  public:
    glm::vec3 size{1.0f};
    EColliderShape shapeType() const override { return EColliderShape::Box; }
    void DescribeFields(FieldVisitor& visitor) override;
};

class SphereCollider final : public ComponentOf<SphereCollider, Collider> {
  public:
    float radius = 0.5f;
    EColliderShape shapeType() const override { return EColliderShape::Sphere; }
    void DescribeFields(FieldVisitor& visitor) override;
};

class CapsuleCollider final : public ComponentOf<CapsuleCollider, Collider> {
  public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // the long axis: 0 x, 1 y, 2 z
    EColliderShape shapeType() const override { return EColliderShape::Capsule; }
    void DescribeFields(FieldVisitor& visitor) override;
};

// A triangle mesh for static and kinematic use, or its convex hull (`convex`), which is what a
// dynamic body gets. The mesh is read when it is set and again whenever its version changes.
class MeshCollider final : public ComponentOf<MeshCollider, Collider> {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;
    EColliderShape shapeType() const override { return EColliderShape::Mesh; }
    void DescribeFields(FieldVisitor& visitor) override;
};

}  // namespace holdrun
