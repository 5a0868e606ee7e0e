/*
 * Each late tick the label is turned to point at the main camera's position.
 */
#include "camera/LockAtUI.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Camera.h"

namespace holdrun {

void LockAtUI::LateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const glm::vec3 toCamera = cam->transform()->position() - transform()->position();
    // A label at the camera's own position has no direction to face and keeps its rotation.
    if (glm::dot(toCamera, toCamera) < 1e-8f) return;
    transform()->SetRotation(LookRotation(toCamera));
}

}  // namespace holdrun
