#pragma once
// A ribbon through a list of points, turned to face the camera, its width and colour running
// from start to end. Points are in world space, or in the object's space without useWorldSpace.
#include <vector>

#include "platform/scene/Gradient.h"
#include "platform/scene/Renderer.h"

namespace holdrun {

class LineRenderer final : public ComponentOf<LineRenderer, Renderer> {
  public:
    LineRenderer() { rendererKind = ERendererKind::Line; }

    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    Gradient colorGradient;  // when it has keys, it colours the line in place of the two colours

    glm::vec4 ColorAt(float t) const {
        return colorGradient.empty() ? startColor + (endColor - startColor) * t : colorGradient.Evaluate(t);
    }

    int positionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position);  // out of range: ignored
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& positions);
    const std::vector<glm::vec3>& positions() const { return points; }

  private:
    std::vector<glm::vec3> points;
};

}  // namespace holdrun
