#pragma once
// "water": a pool runners swim through, between the track actions "Swim" and "Unswim" (with
// "WaterSplash" where they go in). Its surface is on the ground layer, where the swim's ripple and
// hand-splash rays find it.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct WaterSettings final : ObstacleKindSettings {
    float length = 16.0f;
    float width = 9.0f;          // wider than the road, so the water shows either side of it
    float surfaceHeight = 0.4f;  // above the road at the marker; below it (negative) for a drop in
    float depth = 3.0f;          // below the surface
    float waveHeight = 0.05f;    // the surface's slow rise and fall
    void Read(const DataNode& n);
};

class WaterKind final : public ObstacleKindOf<WaterSettings> {
  public:
    std::string_view Name() const override { return "water"; }
    void BuildKind(GameObject& obstacle, const WaterSettings& s) const override;
};

}  // namespace holdrun
