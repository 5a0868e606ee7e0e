#pragma once
// A swinging pin: a trigger volume that knocks a runner over, away from the side of the pin the
// runner stands on when `rewriteImpulseFromPosition` is set.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace holdrun {

class PinTrigger final : public ComponentOf<PinTrigger> {
  public:
    // Settings.
    glm::vec3 pushImpulse{0.0f, 3.0f, -7.0f};  // y up; z along the pin's forward axis
    bool rewriteImpulseFromPosition = true;
    float unpushDelay = 3.0f;
    bool makeSplatOnBlead = true;
    Handle<Collider> collider;

    // The impulse for a runner whose carrier stands at `carrierPosition`.
    glm::vec3 ImpulseFor(const glm::vec3& carrierPosition) const;

    void OnTriggerEnter(Collider& other) override;
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
