/*
 * Picks the light that lights the scene and derives its direction from the object's forward axis.
 */
#include "platform/scene/Light.h"

#include "platform/core/Transform.h"

namespace holdrun {

Light* Light::main() {
    for (Light* l : Registry<Light>::All())
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

glm::vec3 Light::direction() const {
    return SafeNormalize(transform()->forward(), glm::vec3(0, -1, 0));
}

}  // namespace holdrun
