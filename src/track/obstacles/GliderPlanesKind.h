#pragma once
// "glider_planes": a plane for each lane that a runner takes hold of at the track action
// "StartGlider" and lets go of at "FinishGlider". The planes are the marker's objects to
// transfer, by lane slot; each has its hand grips ("IK_Hands_Targets": left, then right) and its
// ways of flying off ("Plane_Paths", one switched on at random when let go).
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct GliderPlanesSettings final : ObstacleKindSettings {
    float height = 1.8f;  // of the grip bar above the road: where raised hands reach
    float laneSpacing = 2.0f;
    float span = 2.2f;  // wing tip to wing tip; less than the lane spacing keeps planes apart
    float hoverHeight = 0.08f;
    void Read(const DataNode& n);
};

class GliderPlanesKind final : public ObstacleKindOf<GliderPlanesSettings> {
  public:
    std::string_view Name() const override { return "glider_planes"; }
    void BuildKind(GameObject& obstacle, const GliderPlanesSettings& s) const override;
    void FillKindHolder(GameObject& obstacle, const GliderPlanesSettings& s,
                        CameraSetter& holder) const override;
};

}  // namespace holdrun
