/*
 * Edits the point list of a line, with index checks on single-point access.
 */
#include "platform/scene/LineRenderer.h"

namespace holdrun {

void LineRenderer::SetPositionCount(int count) {
    // Added points repeat the current last one, so a growing line gains zero-length segments
    // instead of jumping to the origin.
    points.resize(static_cast<size_t>(std::max(0, count)), points.empty() ? glm::vec3(0.0f) : points.back());
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index < 0 || index >= positionCount()) return;
    points[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return points[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& p) {
    points.assign(p.begin(), p.end());
}

}  // namespace holdrun
