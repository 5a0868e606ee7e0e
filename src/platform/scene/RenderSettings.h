#pragma once
// Scene-wide look: the ambient light and the linear fog (colour, start and end distance from the
// camera). A scene load leaves them as they are; the level's colour scheme sets them.
#include <memory>

#include "platform/scene/Material.h"
#include "platform/data/Math.h"

namespace holdrun {

class RenderSettings {
  public:
    static inline bool fog = true;
    static inline glm::vec4 fogColor{0.72f, 0.84f, 0.95f, 1.0f};
    static inline float fogStartDistance = 30.0f;
    static inline float fogEndDistance = 120.0f;
    static inline glm::vec4 ambientLight{0.45f, 0.47f, 0.52f, 1.0f};
    // Drawn behind everything with the "Holdrun/Sky" shader; none: the camera's clear colour.
    static inline std::shared_ptr<Material> skybox;

    // Fog amount at a distance, 0 (clear) to 1 (only fog); an end at or before the start gives
    // a hard edge at the start instead of a division by zero.
    static float FogFactor(float distance);
    static void Reset();
};

}  // namespace holdrun
