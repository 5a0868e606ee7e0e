#pragma once
// A spring drawn as coils on its own path: the coils spread evenly from the path's start over
// minDistance..maxDistance as `springRatio` (animated) runs 0..1, each coil turned toward the next,
// and the manipulated object (the spring's head) rides on the last coil.
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class SplinePositioner;

class SpringScript final : public ComponentOf<SpringScript> {
  public:
    // Settings.
    float minDistance = 0.5f;
    float maxDistance = 4.0f;
    std::vector<Handle<SplinePositioner>> positioners;  // on the spring's path, in order
    std::vector<Handle<Transform>> bones;               // one under each positioner
    Handle<Transform> manipulatedObject;

    // State, animated.
    float springRatio = 0.0f;

    void Update() override;
    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    // The path is read again only when the spring has been moved, as the track places it.
    void RebuildPathIfMoved();

    glm::mat4 pathPlacedAt{0.0f};
};

}  // namespace holdrun
