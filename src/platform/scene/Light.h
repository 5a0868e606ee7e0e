#pragma once
// The scene's directional light: it shines along its object's +Z. The first enabled one lights
// the scene; the ambient term lives in RenderSettings.
#include "platform/core/Component.h"
#include "platform/data/Math.h"
#include "platform/core/Registry.h"

namespace holdrun {

class Light final : public ComponentOf<Light> {
  public:
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    static Light* main();
    glm::vec3 direction() const;  // where the light travels, normalised

    void OnEnable() override { registry.Add(this); }
    void OnDisable() override { registry.Remove(); }
    Registry<Light> registry;
};

}  // namespace holdrun
