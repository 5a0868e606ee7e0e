#pragma once
// A perspective view: vertical field of view in degrees, near and far planes, and what fills the
// screen before drawing. The view looks along its object's +Z with +Y up (left-handed).
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/data/Math.h"

namespace holdrun {

enum class ECameraClear : uint8_t { SolidColor, Depth, Nothing };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};
};

class Camera final : public ComponentOf<Camera> {
  public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ECameraClear clearFlags = ECameraClear::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float depth = 0.0f;  // cameras draw in increasing depth
    // The part of the screen drawn into, in fractions from the bottom left: x, y, width, height.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    // The camera tagged "MainCamera", else the first enabled one; nullptr when none is.
    static Camera* main();

    // Sane copies of the settings: a field of view in [1, 179], 0 < near < far.
    float safeFieldOfView() const;
    float safeNear() const;
    float safeFar() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;  // OpenGL clip space, depth in [-1, 1]
    // Screen points are in pixels from the bottom-left corner; z is the distance along the view.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, float screenWidth, float screenHeight) const;
    Ray ScreenPointToRay(const glm::vec2& screen, float screenWidth, float screenHeight) const;

    void OnEnable() override { registry.Add(this); }
    void OnDisable() override { registry.Remove(); }
    Registry<Camera> registry;
};

}  // namespace holdrun
