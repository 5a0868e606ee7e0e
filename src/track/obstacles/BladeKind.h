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
    // Across the road from its middle, where a low bar's post stands. A post at the road's edge
    // with a bar long enough to cross every lane gives each lane a window; the bar then turns so
    // that its arm over the road sweeps along with the runners, or no lane could be crossed.
    float postOffset = 0.0f;
    // Low bars side by side, one over each lane, turning together. A single low bar's post stands
    // in the middle lane, which then can never be timed, while its reach spares the side lanes: a
    // row gives every lane the same bar to jump.
    int lanes = 1;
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
