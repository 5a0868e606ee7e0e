#pragma once
// "rope": a rope over each lane that runners hang from and pull themselves along, between the
// track actions "StartRope" and "EndRope". The ropes are holds their hands follow.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct RopeSettings final : ObstacleKindSettings {
    float length = 12.0f;
    float height = 2.75f;  // of the ropes above the road at the marker: over a hanging runner's head
    float laneSpacing = 2.0f;
    void Read(const DataNode& n);
};

class RopeKind final : public ObstacleKindOf<RopeSettings> {
  public:
    std::string_view Name() const override { return "rope"; }
    void BuildKind(GameObject& obstacle, const RopeSettings& s) const override;
};

}  // namespace holdrun
