#pragma once
// The glove: a boxing glove on a piston at the road side that punches across all three lanes and
// draws back, knocking over whoever it meets.
#include "track/obstacles/ObstacleKind.h"

#include "platform/data/Math.h"

namespace holdrun {

struct GloveSettings final : ObstacleKindSettings {
    glm::vec3 pushImpulse{0.0f, 4.0f, 9.0f};
    float timeUnPushed = 3.0f;
    float cycleSeconds = 2.4f;
    bool fromLeft = false;  // the piston stands on the left of the road instead of the right
    void Read(const DataNode& n);
};

class GloveKind final : public ObstacleKindOf<GloveSettings> {
  public:
    std::string_view Name() const override { return "glove"; }

  protected:
    void BuildKind(GameObject& obstacle, const GloveSettings& s) const override;
};

}  // namespace holdrun
