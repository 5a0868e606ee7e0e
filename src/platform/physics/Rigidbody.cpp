/*
 * Fronts a body that lives in the physics world. While `native` is set, calls are forwarded to the
 * active world; without it, velocities are kept in the held fields, moves go straight to the
 * transform, and forces and sleep requests do nothing. Vectors and rotations from callers are
 * checked for non-finite values first, and a bad one is refused whole, leaving the body as it was.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace holdrun {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// `native` is left out on purpose and stays null, since two components must not own one body. The
// velocities go through the accessors, so copying a live body takes its current motion from the
// world. A new setting has to be added to this list by hand, or copies fall back to its default.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      freezeRotation(other.freezeRotation),
      extraAcceleration(other.extraAcceleration),
      heldVelocity(other.velocity()),
      heldAngularVelocity(other.angularVelocity()) {}

// The result of `Active()` is used unchecked here and elsewhere: a set `native` implies that the
// world still exists.
Rigidbody::~Rigidbody() {
    if (native) PhysicsWorld::Active()->Forget(*this);
}

glm::vec3 Rigidbody::velocity() const {
    return native ? PhysicsWorld::Active()->Velocity(*this, false) : heldVelocity;
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
    if (!Finite(value)) return PhysicsWorld::Refuse(*this, "a non-finite velocity");
    // Stored even when a body exists, although `velocity()` then answers from the world.
    heldVelocity = value;
    if (native) PhysicsWorld::Active()->SetVelocity(*this, value, false);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return native ? PhysicsWorld::Active()->Velocity(*this, true) : heldAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
    if (!Finite(value)) return PhysicsWorld::Refuse(*this, "a non-finite angular velocity");
    heldAngularVelocity = value;
    if (native) PhysicsWorld::Active()->SetVelocity(*this, value, true);
}

// Unlike a velocity, a force given while there is no body is dropped and not kept for later.
void Rigidbody::AddForce(const glm::vec3& force, EForceMode mode) {
    if (!Finite(force)) return PhysicsWorld::Refuse(*this, "a non-finite force");
    if (native) PhysicsWorld::Active()->AddForce(*this, force, mode, false);
}

void Rigidbody::AddRelativeForce(const glm::vec3& localForce, EForceMode mode) {
    // Turned from the body's axes into world space; the finite check happens in `AddForce`, on the
    // rotated vector.
    AddForce(transform()->rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, EForceMode mode) {
    if (!Finite(torque)) return PhysicsWorld::Refuse(*this, "a non-finite torque");
    if (native) PhysicsWorld::Active()->AddForce(*this, torque, mode, true);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& localTorque, EForceMode mode) {
    AddTorque(transform()->rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, EForceMode mode) {
    if (!Finite(force) || !Finite(position)) return PhysicsWorld::Refuse(*this, "a non-finite force");
    if (native) PhysicsWorld::Active()->AddForceAtPosition(*this, force, position, mode);
}

// Distance is measured to the transform's position, not to the nearest collider surface. The push
// goes through `AddForce`, so it adds no torque.
void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  EForceMode mode) {
    if (!std::isfinite(force) || !Finite(position) || !std::isfinite(radius) ||
        !std::isfinite(upwardsModifier))
        return PhysicsWorld::Refuse(*this, "a non-finite explosion");
    const glm::vec3 at = transform()->position();
    const float distance = glm::length(at - position);
    // Past the radius the falloff below would turn negative and pull the body inwards.
    if (radius > 0.0f && distance >= radius) return;
    const float strength = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // The lowered centre changes only the direction; the falloff keeps the real distance. With
    // force 100, radius 6, a body 3 away along x at the same height and a modifier of 4, the
    // strength is 0.5 and the direction (0.6, 0.8, 0), giving (30, 40, 0).
    const glm::vec3 from = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    AddForce(SafeNormalize(at - from, glm::vec3(0, 1, 0)) * (force * strength), mode);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!Finite(position)) return PhysicsWorld::Refuse(*this, "a non-finite position");
    if (native)
        PhysicsWorld::Active()->Move(*this, &position, nullptr);
    else
        transform()->SetPosition(position);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    // A squared length under 1e-12, meaning a length under about 1e-6, is refused too, because
    // such a quaternion has no usable direction to normalise.
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w) || glm::dot(rotation, rotation) < 1e-12f)
        return PhysicsWorld::Refuse(*this, "a non-finite rotation");
    if (native)
        PhysicsWorld::Active()->Move(*this, nullptr, &rotation);
    else
        transform()->SetRotation(glm::normalize(rotation));
}

// Without a body the answer is false, so a disabled body never counts as asleep.
bool Rigidbody::IsSleeping() const {
    return native && PhysicsWorld::Active()->IsSleeping(*this);
}

void Rigidbody::WakeUp() {
    if (native) PhysicsWorld::Active()->SetSleeping(*this, false);
}

void Rigidbody::Sleep() {
    if (native) PhysicsWorld::Active()->SetSleeping(*this, true);
}

void Rigidbody::OnEnable() {
    // With no active world the component simply stays without a body and works from its held
    // values.
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->Add(*this);
}

void Rigidbody::OnDisable() {
    if (native) PhysicsWorld::Active()->Remove(*this);
}

void Rigidbody::DescribeFields(FieldVisitor& visitor) {
    visitor.Setting("mass", mass);
    visitor.Setting("drag", drag);
    visitor.Setting("angularDrag", angularDrag);
    visitor.Setting("useGravity", useGravity);
    visitor.Setting("isKinematic", isKinematic);
    visitor.Setting("freezeRotation", freezeRotation);
    visitor.Setting("extraAcceleration", extraAcceleration);
    // The held fields are visited directly, not the values `velocity()` and `angularVelocity()`
    // would return.
    visitor.State("velocity", heldVelocity);
    visitor.State("angularVelocity", heldAngularVelocity);
}

}  // namespace holdrun
