#pragma once
// A body the physics world moves (dynamic) or that the game moves (kinematic). Its colliders are
// those on its object and under it. Forces applied between steps act in the next step.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

struct BodyNative;  // the world's side of a body

enum class EForceMode {
    Force,           // mass x distance / s^2, over the step
    Acceleration,    // distance / s^2, over the step, whatever the mass
    Impulse,         // mass x distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
};

class Rigidbody final : public ComponentOf<Rigidbody> {
  public:
    Rigidbody() = default;
    // Settings and velocities; the copy gets its own body in the world once it is enabled.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Settings
    float mass = 1.0f;
    float drag = 0.0f;  // velocity shrinks by 1 / (1 + drag x step) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    glm::vec3 extraAcceleration{0.0f};  // added to gravity on every step (a body's own gravity)

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& value);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& value);

    void AddForce(const glm::vec3& force, EForceMode mode = EForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, EForceMode mode = EForceMode::Force);
    void AddTorque(const glm::vec3& torque, EForceMode mode = EForceMode::Force);
    void AddRelativeTorque(const glm::vec3& localTorque, EForceMode mode = EForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            EForceMode mode = EForceMode::Force);
    // A push away from `position`, fading to nothing at `radius` (full strength everywhere when
    // the radius is 0); `upwardsModifier` lowers the centre of the push so it also lifts.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           EForceMode mode = EForceMode::Force);

    // Kinematic moves: the body reaches the pose in the next step, pushing what is in the way.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void DescribeFields(FieldVisitor& visitor) override;

  private:
    friend class PhysicsWorld;
    BodyNative* native = nullptr;
    // Velocities kept while there is no body (a copy not yet enabled, a disabled body).
    glm::vec3 heldVelocity{0.0f};
    glm::vec3 heldAngularVelocity{0.0f};
};

}  // namespace holdrun
