#pragma once
// The speed booster: a glowing arrow pad on one lane; running over it gives a burst of speed.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct BoosterSettings final : ObstacleKindSettings {
    float x = 0.0f;  // across the road, metres from the middle
    float width = 1.6f;
    float length = 2.0f;
    void Read(const DataNode& n);
};

class BoosterKind final : public ObstacleKindOf<BoosterSettings> {
  public:
    std::string_view Name() const override { return "booster"; }

  protected:
    void BuildKind(GameObject& obstacle, const BoosterSettings& s) const override;
};

}  // namespace holdrun
