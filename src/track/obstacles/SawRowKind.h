#pragma once
// The saw row: a row of discs on an axle across the road, rising out of the floor and sinking.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct SawRowSettings final : ObstacleKindSettings {
    int count = 4;
    float spacing = 1.0f;
    float radius = 0.55f;
    float interSawAngleOffset = 20.0f;
    float upSeconds = 0.8f;
    float downSeconds = 1.2f;
    void Read(const DataNode& n);
    // Half a second each way between down and up.
    float CycleSeconds() const override { return upSeconds + downSeconds + 1.0f; }
};

class SawRowKind final : public ObstacleKindOf<SawRowSettings> {
  public:
    std::string_view Name() const override { return "saw_row"; }

  protected:
    void BuildKind(GameObject& obstacle, const SawRowSettings& s) const override;
};

}  // namespace holdrun
