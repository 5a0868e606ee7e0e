/*
 * Turns the shared fog distances into a blend amount and restores the default look.
 */
#include "platform/scene/RenderSettings.h"

namespace holdrun {

float RenderSettings::FogFactor(float distance) {
    if (!fog || !std::isfinite(distance)) return 0.0f;
    const float span = fogEndDistance - fogStartDistance;
    // Written as a negation so that a NaN span also takes this branch.
    if (!(span > 1e-4f)) return distance >= fogStartDistance ? 1.0f : 0.0f;
    // With 30 and 120, a distance of 75 gives 45 / 90 = 0.5.
    return Clamp01((distance - fogStartDistance) / span);
}

void RenderSettings::Reset() {
    fog = true;
    fogColor = {0.72f, 0.84f, 0.95f, 1.0f};
    fogStartDistance = 30.0f;
    fogEndDistance = 120.0f;
    ambientLight = {0.45f, 0.47f, 0.52f, 1.0f};
    skybox.reset();
}

}  // namespace holdrun
