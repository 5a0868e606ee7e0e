#pragma once
// A sideways offset ramp of the runners' bodies along a track part, by distance on the part.
#include <string>

#include "platform/data/Math.h"

namespace holdrun {

struct OffsetInfo {
    std::string name;
    float startDistance = 0.0f;
    float endDistance = 0.0f;
    glm::vec3 endPosOffset{0.0f};
};

}  // namespace holdrun
