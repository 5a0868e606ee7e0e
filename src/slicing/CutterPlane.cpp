/*
 * Sets up a cutting plane and answers whether it can split anything and how far away a line meets
 * it. The constructor normalises the local normal once, so later dot products with it are
 * distances; a normal without direction becomes zero, which IsUsable reports. The world-space pair
 * is stored as given.
 */
#include "slicing/CutterPlane.h"

#include <cmath>

namespace holdrun::slicing {

CutterPlane::CutterPlane(const glm::vec3& position, const glm::vec3& normal, const glm::vec3& worldPos,
                         const glm::vec3& worldNormal)
    : _position(position),
      _worldPosition(worldPos),
      _normal(SafeNormalize(normal)),
      _worldNormal(worldNormal) {}

bool CutterPlane::IsUsable() const {
    const bool finite = std::isfinite(_position.x) && std::isfinite(_position.y) &&
                        std::isfinite(_position.z) && std::isfinite(_normal.x) && std::isfinite(_normal.y) &&
                        std::isfinite(_normal.z);
    return finite && (_normal.x != 0.0f || _normal.y != 0.0f || _normal.z != 0.0f);
}

bool CutterPlane::Raycast(const glm::vec3& origin, const glm::vec3& direction, float& distance) const {
    distance = 0.0f;
    const float along = glm::dot(_normal, direction);
    // A zero normal also gives 0 here, so it ends like a parallel line.
    if (along == 0.0f || !std::isfinite(along)) return false;
    const float t = (glm::dot(_normal, _position) - glm::dot(_normal, origin)) / along;
    // A length has no sign: for the plane y = 0, origin y = 3 and direction (0,2,0), t is -1.5 and
    // the distance is 3, although the plane lies behind the origin.
    const float d = glm::length(t * direction);
    if (!std::isfinite(d)) return false;
    distance = d;
    return true;
}

glm::vec3 CutterPlane::SafeNormalize(const glm::vec3& v) {
    const float length = glm::length(v);
    // NaN fails the comparison too, so a NaN vector becomes zero rather than spreading.
    if (length > kNormalizeGuard && std::isfinite(length)) return v / length;
    return glm::vec3(0.0f);
}

}  // namespace holdrun::slicing
