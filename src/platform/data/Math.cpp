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

Curve Curve::EaseInOut() {
    Curve c;
    c.count = 5;
    c.keys[0] = {0.0f, 0.0f};
    c.keys[1] = {0.25f, 0.1f};
    c.keys[2] = {0.5f, 0.5f};
    c.keys[3] = {0.75f, 0.9f};
    c.keys[4] = {1.0f, 1.0f};
    return c;
}

float Curve::Evaluate(float t) const {
    if (count <= 0) return t;
    if (!(t > keys[0].time)) return keys[0].value;
    for (int i = 1; i < count; ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float u = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * u;
        }
    }
    return keys[count - 1].value;
}

}  // namespace holdrun
