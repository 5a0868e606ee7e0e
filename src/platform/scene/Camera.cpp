/*
 * Turns a camera's settings and its object's transform into view and projection matrices, and
 * converts points between world and screen. The matrices and both conversions read the lens
 * through the safe getters, so a bad setting can't reach the maths.
 */
#include "platform/scene/Camera.h"

#include "platform/core/GameObject.h"

namespace holdrun {

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry<Camera>::All()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::safeFieldOfView() const {
    return std::isfinite(fieldOfView) ? Clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
}
float Camera::safeNear() const {
    return std::isfinite(nearClipPlane) && nearClipPlane > 1e-3f ? nearClipPlane : 1e-3f;
}
// The far plane is kept beyond the near one, since equal planes would divide by zero in the
// projection. With near 0.3, a far of 0.2 is replaced by 1.3003.
float Camera::safeFar() const {
    const float n = safeNear();
    return std::isfinite(farClipPlane) && farClipPlane > n * 1.001f ? farClipPlane : n * 1.001f + 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Rotation and position only: a scaled camera object must not squash the view.
    const glm::mat4 r = glm::mat4_cast(glm::conjugate(t->rotation()));
    // This multiplies the translation in on the right, so a point is first moved relative to the
    // camera and then rotated.
    return glm::translate(r, -t->position());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    const float a = std::isfinite(aspect) && aspect > 1e-4f ? aspect : 1.0f;
    return glm::perspectiveLH_NO(glm::radians(safeFieldOfView()), a, safeNear(), safeFar());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, float w, float h) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(w / std::max(h, 1.0f)) * view;
    // In this projection clip.w equals view.z, so a point level with the camera would divide by
    // almost zero; it is placed far off screen instead.
    if (std::fabs(clip.w) < 1e-6f) return glm::vec3(-1e6f, -1e6f, view.z);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec3((ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, view.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen, float w, float h) const {
    const float aspect = w / std::max(h, 1.0f);
    const float tanHalf = std::tan(glm::radians(safeFieldOfView()) * 0.5f);
    const glm::vec2 ndc(screen.x / std::max(w, 1.0f) * 2.0f - 1.0f,
                        screen.y / std::max(h, 1.0f) * 2.0f - 1.0f);
    const glm::vec3 local(ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f);
    const Transform* t = transform();
    // The ray starts at the camera's position, not on the near plane. At 60 degrees, the middle of
    // the top edge gives local (0, 0.577, 1), 30 degrees up.
    return {t->position(), SafeNormalize(t->rotation() * local)};
}

}  // namespace holdrun
