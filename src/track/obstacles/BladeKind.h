#pragma once
// The blade: a bar spinning over the road, low (horizontal) or upright (vertical-safe).
#include "track/ObstacleEnums.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct BladeSettings final : ObstacleKindSettings {
    EObstacleCuttingType cuttingType = EObstacleCuttingType::Horizontal;
    float halfTurnSeconds = 1.0f;  // the bar is symmetric: half a turn is one cycle
    float length = 3.6f;
    float height = 0.9f;  // of a horizontal bar above the road
    void Read(const DataNode& n);
    float CycleSeconds() const override { return halfTurnSeconds; }
};

class BladeKind final : public ObstacleKindOf<BladeSettings> {
  public:
    std::string_view Name() const override { return "blade"; }

  protected:
    void BuildKind(GameObject& obstacle, const BladeSettings& s) const override;
};

}  // namespace holdrun
