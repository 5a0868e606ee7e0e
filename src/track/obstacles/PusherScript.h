#pragma once
// A pusher's ram: a volume that knocks a runner over with an impulse made of a fixed part and a
// part along the ram's own axes.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace holdrun {

class PusherScript final : public ComponentOf<PusherScript> {
  public:
    // Settings.
    glm::vec3 pushImpulse{0.0f};
    glm::vec3 directionalPushImpulse{0.0f, 3.0f, 7.0f};  // along the ram's right, world up, its forward
    float pushMultiplier = 1.0f;
    float unpushDelay = 3.0f;
    Handle<Collider> collider;

    glm::vec3 Impulse() const;

    void OnTriggerEnter(Collider& other) override;
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
