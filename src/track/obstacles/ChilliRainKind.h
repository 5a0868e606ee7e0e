#pragma once
// The chilli rain: a cloud of chillies over the road that drops them, one at a time and at
// random, onto a hot plate below; a runner a chilli hits staggers dizzily.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct ChilliRainSettings final : ObstacleKindSettings {
    int count = 12;
    float height = 9.0f;        // of the cloud above the road, clear of the follow camera
    float cycleSeconds = 8.0f;  // one turn of the cloud
    void Read(const DataNode& n);
    float CycleSeconds() const override { return cycleSeconds; }
};

class ChilliRainKind final : public ObstacleKindOf<ChilliRainSettings> {
  public:
    std::string_view Name() const override { return "chilli_rain"; }

  protected:
    void BuildKind(GameObject& obstacle, const ChilliRainSettings& s) const override;
};

}  // namespace holdrun
