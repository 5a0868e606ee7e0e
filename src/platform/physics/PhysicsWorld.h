#pragma once
// One physics world, owned by the engine. Each step: the kinematic side (kinematic bodies, static
// colliders, triggers) is read from the transforms, the world simulates, dynamic bodies are
// written back to their transforms, and contacts become enter/stay/exit calls, in creation order.
// `Reset` (every scene load) builds every Bullet object afresh, so a scene plays the same run after
// run, with default gravity and the default layer matrix.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/data/Math.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsDebug.h"

namespace holdrun {

class Collider;
class Component;
class Rigidbody;
class Joint;
enum class EForceMode;

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Active();  // the engine's world; nullptr without an engine
    // Logs, once per object, that a value was not taken (not finite, degenerate).
    static void Refuse(const Component& component, std::string_view what);

    void Reset();
    void Step(float step);
    size_t stepCount() const { return steps; }

    glm::vec3 gravity() const { return gravityValue; }
    void SetGravity(const glm::vec3& value);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool queriesHitTriggers = true;

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                 uint32_t layerMask, EQueryTriggerInteraction triggers);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                    float maxDistance, uint32_t layerMask, EQueryTriggerInteraction triggers);
    int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                      EQueryTriggerInteraction triggers);
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                   std::vector<Collider*>& out, uint32_t layerMask, EQueryTriggerInteraction triggers);
    void CollectDebugLines(std::vector<PhysicsDebugLine>& out);
    size_t ContactCount() const;

    // The components' side: they join when enabled and leave when disabled or destroyed.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    // From a destructor, while the hierarchy around it may already be gone: its colliders are not
    // moved to another body.
    void Forget(Rigidbody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);

    glm::vec3 Velocity(const Rigidbody& body, bool angular) const;
    void SetVelocity(Rigidbody& body, const glm::vec3& value, bool angular);
    // A force or torque in world space, at the body's centre or at a world point.
    void AddForce(Rigidbody& body, const glm::vec3& force, EForceMode mode, bool torque);
    void AddForceAtPosition(Rigidbody& body, const glm::vec3& force, const glm::vec3& position,
                            EForceMode mode);
    void Move(Rigidbody& body, const glm::vec3* position, const glm::quat* rotation);
    bool IsSleeping(const Rigidbody& body) const;
    void SetSleeping(Rigidbody& body, bool sleeping);

    struct Impl;

  private:
    void Drop(Rigidbody& body, bool rehome);

    std::unique_ptr<Impl> impl;
    glm::vec3 gravityValue = Physics::kDefaultGravity;
    uint32_t ignoreMatrix[32] = {};  // bit b of row a: layers a and b do not collide
    size_t steps = 0;
};

}  // namespace holdrun
