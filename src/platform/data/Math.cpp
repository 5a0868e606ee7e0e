#include "platform/data/Math.h"

namespace holdrun {

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    if (!(len > 1e-6f) || !std::isfinite(len)) return fallback;
    return v / len;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = SafeNormalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f)
        r = glm::cross(glm::vec3(0, 0, 1) == f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0), f);
    r = SafeNormalize(r, glm::vec3(1, 0, 0));
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

glm::quat Euler(float xDegrees, float yDegrees, float zDegrees) {
    // Applied z, then x, then y, as rotation order for a Y-up world.
    const glm::quat qx = glm::angleAxis(glm::radians(xDegrees), glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(glm::radians(yDegrees), glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(glm::radians(zDegrees), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
    // Euler() builds Ry * Rx * Rz: m[2][1] = -sin x, and y, z come from the column and row beside it.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    if (std::fabs(sinX) > 0.99999f) {
        const float y = std::atan2(-m[0][2], m[0][0]);
        return glm::degrees(glm::vec3(x, y, 0.0f));
    }
    return glm::degrees(glm::vec3(x, std::atan2(m[2][0], m[2][2]), std::atan2(m[0][1], m[1][1])));
}

}  // namespace holdrun
