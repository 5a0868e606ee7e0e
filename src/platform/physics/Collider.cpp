/*
 * Answers geometric questions about colliders in world space and registers them with the active
 * physics world. bounds and ClosestPoint read the object's matrix at each call and branch on
 * shapeType. Boxes and meshes share one path through a local box, while spheres and capsules
 * reduce to a centre or segment with a scaled radius. OnEnable adds the collider to the world;
 * OnDisable or the destructor removes it while native is set.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace holdrun {
namespace {

glm::vec3 ScaleOf(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// A box in the object's local space: the box collider's own, a mesh's bounds.
struct LocalBox {
    glm::vec3 min, max;
};

Bounds WorldBounds(const glm::mat4& m, const LocalBox& box) {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose min or max per axis, so i = 5 is (max.x, min.y, max.z).
        // All eight corners are needed because a rotation can make any of them the outermost.
        const glm::vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                               (i & 4) ? box.max.z : box.min.z);
        const glm::vec3 w(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

glm::vec3 ClosestOnBox(const glm::mat4& m, const LocalBox& box, const glm::vec3& p) {
    // In local space the box is axis-aligned, so a clamp is enough: with size 1 and scale 2, x = 3
    // is 1.5 locally, clamps to 0.5 and returns to 1.
    const glm::vec3 local(glm::inverse(m) * glm::vec4(p, 1.0f));
    return glm::vec3(m * glm::vec4(glm::clamp(local, box.min, box.max), 1.0f));
}

glm::vec3 ClosestOnSphere(const glm::vec3& c, float r, const glm::vec3& p) {
    const glm::vec3 d = p - c;
    const float len = glm::length(d);
    // The inside test also covers len == 0, so the division never sees a point at the centre.
    return len <= r ? p : c + d * (r / len);
}

struct Segment {
    glm::vec3 a, b;
    float radius;
};

Segment CapsuleSegment(const CapsuleCollider& cap, const glm::mat4& m) {
    const int axis = Clamp(cap.direction, 0, 2);
    const glm::vec3 s = ScaleOf(m);
    const float radius = std::fabs(cap.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Half the distance between the cap centres: height 2 and radius 0.5 at scale 1 give 0.5. A
    // capsule shorter than its two caps gets 0 and acts as a sphere.
    const float half = std::max(0.0f, std::fabs(cap.height) * s[axis] * 0.5f - radius);
    const glm::vec3 c(m * glm::vec4(cap.center, 1.0f));
    const glm::vec3 dir = SafeNormalize(glm::vec3(m[axis]), glm::vec3(0, 1, 0));
    return {c - dir * half, c + dir * half, radius};
}

LocalBox BoxOf(const Collider& c) {
    if (c.shapeType() == EColliderShape::Box) {
        const glm::vec3 half = glm::abs(static_cast<const BoxCollider&>(c).size) * 0.5f;
        return {c.center - half, c.center + half};
    }
    // Whatever isn't a box is cast to MeshCollider, so callers may pass only those two shapes.
    // Without a mesh the box shrinks to the single point at center.
    const Mesh* mesh = static_cast<const MeshCollider&>(c).sharedMesh.get();
    if (!mesh) return {c.center, c.center};
    return {mesh->bounds.min(), mesh->bounds.max()};
}

}  // namespace

Collider::Collider(const Collider& other)
    : Behaviour(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
    // A non-null native is taken to mean that a world is active, so Active() isn't tested here as
    // it is in OnEnable.
    if (native) PhysicsWorld::Active()->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return rigidbody.Get();
}

Bounds Collider::bounds() const {
    const glm::mat4& m = transform()->localToWorldMatrix();
    switch (shapeType()) {
        case EColliderShape::Sphere: {
            // The largest axis scale keeps the shape a sphere: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5. ClosestPoint applies the same rule, so the two agree.
            const float r = std::fabs(static_cast<const SphereCollider*>(this)->radius) * [&] {
                const glm::vec3 s = ScaleOf(m);
                return std::max({s.x, s.y, s.z});
            }();
            return {glm::vec3(m * glm::vec4(center, 1.0f)), glm::vec3(r)};
        }
        case EColliderShape::Capsule: {
            const Segment seg = CapsuleSegment(*static_cast<const CapsuleCollider*>(this), m);
            const glm::vec3 lo = glm::min(seg.a, seg.b) - seg.radius,
                            hi = glm::max(seg.a, seg.b) + seg.radius;
            return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
        }
        case EColliderShape::Box:
        case EColliderShape::Mesh:
            return WorldBounds(m, BoxOf(*this));
    }
    return {};
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& position) const {
    const glm::mat4& m = transform()->localToWorldMatrix();
    switch (shapeType()) {
        case EColliderShape::Sphere: {
            const glm::vec3 s = ScaleOf(m);
            const float r =
                std::fabs(static_cast<const SphereCollider*>(this)->radius) * std::max({s.x, s.y, s.z});
            return ClosestOnSphere(glm::vec3(m * glm::vec4(center, 1.0f)), r, position);
        }
        case EColliderShape::Capsule: {
            const Segment seg = CapsuleSegment(*static_cast<const CapsuleCollider*>(this), m);
            const glm::vec3 ab = seg.b - seg.a;
            const float len2 = glm::dot(ab, ab);
            // t is the projection onto the segment, held to its ends; a zero-length segment would
            // divide by zero, so it uses its start.
            const float t = len2 > 0.0f ? Clamp01(glm::dot(position - seg.a, ab) / len2) : 0.0f;
            return ClosestOnSphere(seg.a + ab * t, seg.radius, position);
        }
        case EColliderShape::Box:
        case EColliderShape::Mesh:
            return ClosestOnBox(m, BoxOf(*this), position);
    }
    return position;
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->Add(*this);
}

void Collider::OnDisable() {
    if (native) PhysicsWorld::Active()->Remove(*this);
}

void Collider::DescribeFields(FieldVisitor& visitor) {
    visitor.Setting("isTrigger", isTrigger);
    visitor.Setting("center", center);
    visitor.Reference("attachedRigidbody", rigidbody);
}

// The base goes first so that the shared settings and the body reference are visited too; the
// other shapes do the same.
void BoxCollider::DescribeFields(FieldVisitor& visitor) {
    Collider::DescribeFields(visitor);
    visitor.Setting("size", size);
}

void SphereCollider::DescribeFields(FieldVisitor& visitor) {
    Collider::DescribeFields(visitor);
    visitor.Setting("radius", radius);
}

void CapsuleCollider::DescribeFields(FieldVisitor& visitor) {
    Collider::DescribeFields(visitor);
    visitor.Setting("radius", radius);
    visitor.Setting("height", height);
    visitor.Setting("direction", direction);
}

void MeshCollider::DescribeFields(FieldVisitor& visitor) {
    Collider::DescribeFields(visitor);
    visitor.Setting("convex", convex);
}

}  // namespace holdrun
