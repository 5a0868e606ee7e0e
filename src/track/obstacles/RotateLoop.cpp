/*
 * Advances an object's local rotation each frame by a step scaled with the frame time.
 */
#include "track/obstacles/RotateLoop.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace holdrun {

void RotateLoop::Update() {
    const glm::vec3 turn = m_Rotation * (Time::deltaTime() * 60.0f);
    Transform* t = transform();
    // Normalized so that rounding does not build up over many frames.
    t->SetLocalRotation(glm::normalize(t->localRotation() * Euler(turn.x, turn.y, turn.z)));
}

}  // namespace holdrun
