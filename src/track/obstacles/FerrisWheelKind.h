#pragma once
// The ferris wheel: two rims either side of the road turning about the road's cross axis, with
// level platforms hung between them that come down to the road, one after another, to be ridden.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct FerrisWheelSettings final : ObstacleKindSettings {
    int platformCount = 4;
    float radius = 4.0f;
    float turnSeconds = 12.0f;  // one whole turn
    void Read(const DataNode& n);
    float CycleSeconds() const override { return turnSeconds; }
};

class FerrisWheelKind final : public ObstacleKindOf<FerrisWheelSettings> {
  public:
    std::string_view Name() const override { return "ferris_wheel"; }

  protected:
    void BuildKind(GameObject& obstacle, const FerrisWheelSettings& s) const override;
};

}  // namespace holdrun
