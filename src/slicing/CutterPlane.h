#pragma once
// One cutting plane, in the cut mesh's local space. Given once, never changed.
#include <glm/glm.hpp>

namespace holdrun::slicing {

class CutterPlane {
  public:
    // Shorter vectors than this have no usable direction and become zero.
    static constexpr float kNormalizeGuard = 1e-5f;

    CutterPlane() = default;
    CutterPlane(const glm::vec3& position, const glm::vec3& normal, const glm::vec3& worldPos,
                const glm::vec3& worldNormal);

    const glm::vec3& Position() const { return _position; }
    const glm::vec3& WorldPosition() const { return _worldPosition; }
    const glm::vec3& Normal() const { return _normal; }
    const glm::vec3& WorldNormal() const { return _worldNormal; }

    // A plane with a zero normal or a non-finite point splits nothing.
    bool IsUsable() const;

    // True on the side the normal points to. A point exactly on the plane counts as false, except the
    // plane's own point, which counts as true.
    bool GetSide(const glm::vec3& point) const {
        const glm::vec3 d = point - _position;
        return glm::dot(d, _normal) > 0.0f || (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f);
    }
    float SignedDistance(const glm::vec3& point) const { return glm::dot(point - _position, _normal); }

    // Distance from origin to where the ray's line meets the plane. Returns false and writes 0 when the
    // line runs parallel to the plane (or the plane is unusable).
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float& distance) const;

    static glm::vec3 SafeNormalize(const glm::vec3& v);

  private:
    glm::vec3 _position{0.0f};
    glm::vec3 _worldPosition{0.0f};
    glm::vec3 _normal{0.0f};
    glm::vec3 _worldNormal{0.0f};
};

}  // namespace holdrun::slicing
