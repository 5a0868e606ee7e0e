#pragma once
// Queries and settings of the active physics world (the engine's, one per scene). Every query
// takes a layer mask and says whether triggers count; hits report collider, point, normal and
// distance. Inputs that are not finite find nothing.
#include <cstdint>
#include <vector>

#include "platform/data/Math.h"
#include "platform/physics/Layers.h"

namespace holdrun {

class Collider;
class Rigidbody;
class Transform;

enum class EQueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

namespace Physics {

inline constexpr float kMaxQueryDistance = 1.0e6f;  // what an unbounded ray is cut to
inline const glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

glm::vec3 gravity();
void SetGravity(const glm::vec3& value);  // back to the default on every scene load

// Whether queries find triggers when they leave it to the global setting (initially true).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool value);

// The layer matrix: every pair collides until told otherwise; reset on every scene load.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

// The nearest hit along the ray; `direction` need not be unit length.
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
             float maxDistance = kMaxQueryDistance, uint32_t layerMask = Layers::kDefaultQueryMask,
             EQueryTriggerInteraction triggers = EQueryTriggerInteraction::UseGlobal);
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kMaxQueryDistance,
             uint32_t layerMask = Layers::kDefaultQueryMask,
             EQueryTriggerInteraction triggers = EQueryTriggerInteraction::UseGlobal);
// The nearest collider a sphere swept along the ray touches.
bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance = kMaxQueryDistance, uint32_t layerMask = Layers::kDefaultQueryMask,
                EQueryTriggerInteraction triggers = EQueryTriggerInteraction::UseGlobal);
// Colliders overlapping the shape, in creation order; `out` is cleared first. Returns the count.
int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                  uint32_t layerMask = Layers::kAllMask,
                  EQueryTriggerInteraction triggers = EQueryTriggerInteraction::UseGlobal);
int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
               std::vector<Collider*>& out, uint32_t layerMask = Layers::kAllMask,
               EQueryTriggerInteraction triggers = EQueryTriggerInteraction::UseGlobal);

// Heap allocations Bullet made since start (for benchmarks: a warm world allocates none per step).
long long NativeAllocationCount();

}  // namespace Physics

}  // namespace holdrun
