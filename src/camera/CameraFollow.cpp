/*
 * Copies the target's x and z in each late update, and stays put without a target.
 */
#include "camera/CameraFollow.h"

#include "platform/core/GameObject.h"

namespace holdrun {

void CameraFollow::LateUpdate() {
    const Transform* target = objectToFollow.Get();
    if (!target) return;
    const glm::vec3 p = target->position();
    transform()->SetPosition({p.x, transform()->position().y, p.z});
}

}  // namespace holdrun
