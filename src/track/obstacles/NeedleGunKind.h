#pragma once
// The needle gun: a turret at the road side whose barrels, spread along the road, fire needles
// across all three lanes one after another while it works, then rest.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct NeedleGunSettings final : ObstacleKindSettings {
    int barrels = 3;
    float needleSpeed = 20.0f;
    float cycleSeconds = 3.0f;
    bool fromRight = false;  // the turret stands on the right of the road instead of the left
    void Read(const DataNode& n);
};

class NeedleGunKind final : public ObstacleKindOf<NeedleGunSettings> {
  public:
    std::string_view Name() const override { return "needle_gun"; }

  protected:
    void BuildKind(GameObject& obstacle, const NeedleGunSettings& s) const override;
};

}  // namespace holdrun
