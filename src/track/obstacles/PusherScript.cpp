/*
 * Knocks over a runner that enters the ram's volume. The impulse is worked out anew at each
 * contact from the settings and the ram's current axes, then handed to the runner with
 * unpushDelay.
 */
#include "track/obstacles/PusherScript.h"

#include "platform/core/Transform.h"
#include "runner/PersScript.h"
#include "track/obstacles/RunnerContact.h"

namespace holdrun {

glm::vec3 PusherScript::Impulse() const {
    glm::vec3 impulse = pushImpulse;
    const glm::vec3& d = directionalPushImpulse;
    // A directional part of practically zero length is skipped, leaving just the fixed part.
    if (glm::dot(d, d) >= 1e-10f)
        impulse +=
            transform()->right() * d.x + glm::vec3(0.0f, 1.0f, 0.0f) * d.y + transform()->forward() * d.z;
    // The multiplier scales both parts. With the defaults the result is 3 up and 7 along the ram's
    // forward axis.
    return impulse * pushMultiplier;
}

void PusherScript::OnTriggerEnter(Collider& other) {
    if (PersScript* runner = RunnerContact::RunnerOf(other, collider.Get()))
        runner->Pushed(Impulse(), collider.Get(), unpushDelay, true);
}

void PusherScript::DescribeFields(FieldVisitor& v) {
    v.Setting("pushImpulse", pushImpulse);
    v.Setting("directionalPushImpulse", directionalPushImpulse);
    v.Setting("pushMultiplier", pushMultiplier);
    v.Setting("unpushDelay", unpushDelay);
    v.Reference("collider", collider);
}

}  // namespace holdrun
