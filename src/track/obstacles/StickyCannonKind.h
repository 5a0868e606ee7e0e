#pragma once
// The sticky cannon: a turret at the road side with two batteries, high and low, that take turns
// firing sticky balls across the near lanes.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct StickyCannonSettings final : ObstacleKindSettings {
    float delayReload = 1.0f;
    float power = 10.0f;
    int sizePool = 40;
    bool fromLeft = false;
    void Read(const DataNode& n);
};

class StickyCannonKind final : public ObstacleKindOf<StickyCannonSettings> {
  public:
    std::string_view Name() const override { return "sticky_cannon"; }

  protected:
    void BuildKind(GameObject& obstacle, const StickyCannonSettings& s) const override;
};

}  // namespace holdrun
