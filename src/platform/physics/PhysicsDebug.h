#pragma once
// Lines for the developer panel's physics view: collider outlines (green), trigger outlines
// (yellow), contact points with their normals (red).
#include <cstddef>
#include <vector>

#include "platform/data/Math.h"

namespace holdrun {

struct PhysicsDebugLine {
    glm::vec3 from, to, color;
};

namespace Physics {

// Appends the active world's lines to `out` (which the caller clears and keeps between frames).
void CollectDebugLines(std::vector<PhysicsDebugLine>& out);
// Collider pairs touching after the last physics step, triggers included.
size_t ContactCount();

}  // namespace Physics

}  // namespace holdrun
