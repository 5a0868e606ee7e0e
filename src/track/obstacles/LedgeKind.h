#pragma once
// "ledge": the road ends in a drop; runners fall forward off it at the track action
// "FallForward" and land on the ground below, which is what their landing ray finds.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct LedgeSettings final : ObstacleKindSettings {
    float dropHeight = 3.0f;
    float width = 6.0f;
    float landingOffset = 1.0f;   // from the edge to where the ground below begins
    float landingLength = 16.0f;  // of the ground below, along the track
    void Read(const DataNode& n);
};

class LedgeKind final : public ObstacleKindOf<LedgeSettings> {
  public:
    std::string_view Name() const override { return "ledge"; }
    void BuildKind(GameObject& obstacle, const LedgeSettings& s) const override;
    std::optional<std::pair<float, float>> KindRoadOpening(const LedgeSettings& s) const override {
        return std::pair{0.0f, s.landingOffset + s.landingLength};
    }
};

}  // namespace holdrun
