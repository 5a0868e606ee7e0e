/*
 * Turns a runner's contact with a pin into a push. OnTriggerEnter picks out the runner and asks
 * ImpulseFor for a vector based on the pin's current tilt and the side of the pivot the runner's
 * carrier is on.
 */
#include "track/obstacles/PinTrigger.h"

#include "platform/core/Transform.h"
#include "runner/PersScript.h"
#include "track/obstacles/RunnerContact.h"

namespace holdrun {

glm::vec3 PinTrigger::ImpulseFor(const glm::vec3& carrierPosition) const {
    const glm::vec3 forward = transform()->forward();
    // Not normalised again after dropping y, so a tilted pin pushes less along the road: at 70
    // degrees about a third of the full strength remains.
    glm::vec3 horizontal = glm::vec3(forward.x, 0.0f, forward.z) * pushImpulse.z;
    if (rewriteImpulseFromPosition) {
        const Transform* pivot = transform()->parent() ? transform()->parent() : transform();
        glm::vec3 d = carrierPosition - pivot->position();
        d.y = 0.0f;
        const float len = glm::length(d);
        // A carrier right under the pivot has no side; the zero vector avoids a division by zero
        // and leaves the push unflipped.
        d = len > 1e-5f ? d / len : glm::vec3(0.0f);
        // With the default z of -7 the push runs against the pin's forward axis, which suits a
        // runner behind the pivot. One in front gets +7 instead, so both are driven away.
        if (glm::dot(d, pivot->forward()) > 0.0f) horizontal = -horizontal;
    }
    return horizontal + glm::vec3(0.0f, pushImpulse.y, 0.0f);
}

void PinTrigger::OnTriggerEnter(Collider& other) {
    PersScript* runner = RunnerContact::RunnerOf(other, collider.Get());
    // While pushedB is set, a returning or neighbouring pin adds no second push.
    if (!runner || runner->pushedB) return;
    runner->Pushed(ImpulseFor(runner->carrier()->position()), collider.Get(), 1.0f, makeSplatOnBlead);
}

void PinTrigger::DescribeFields(FieldVisitor& v) {
    v.Setting("pushImpulse", pushImpulse);
    v.Setting("rewriteImpulseFromPosition", rewriteImpulseFromPosition);
    v.Setting("unpushDelay", unpushDelay);
    v.Setting("makeSplatOnBlead", makeSplatOnBlead);
    v.Reference("collider", collider);
}

}  // namespace holdrun
