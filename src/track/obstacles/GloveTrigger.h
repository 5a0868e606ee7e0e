#pragma once
// The glove's fist: a trigger volume that knocks a runner over with a fixed impulse. The knock
// itself is the runner's (Pushed); this holds what the glove hands it.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace holdrun {

class GloveTrigger final : public ComponentOf<GloveTrigger> {
  public:
    // Settings.
    glm::vec3 pushImpulse{0.0f, 4.0f, 9.0f};  // in the runner's own axes: right, up, forward
    Handle<Collider> collider;
    float timeUnPushed = 3.0f;

    void OnTriggerEnter(Collider& other) override;
    void DescribeFields(FieldVisitor& v) override {
        v.Setting("pushImpulse", pushImpulse);
        v.Reference("collider", collider);
        v.Setting("timeUnPushed", timeUnPushed);
    }
};

}  // namespace holdrun
