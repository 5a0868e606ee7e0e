#pragma once
// A spinning toothed blade over the road: it comes down to the ground and rises again,
// grinding a runner under it from the top.
#include "track/obstacles/CrusherParts.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct VerticalGrinderSettings final : ObstacleKindSettings, CrusherParts::CycleSettings {
    VerticalGrinderSettings() {
        cycleSeconds = 3.0f;
        closingSeconds = 0.5f;
        closedSeconds = 0.8f;
        openingSeconds = 0.7f;
    }
    float bladeRadius = 3.1f;
    float spinSpeed = 20.0f;  // the blade's turn per frame at 60 frames a second, degrees

    void Read(const DataNode& n) {
        n.RejectUnknownFields({"cycleSeconds", "closingSeconds", "closedSeconds", "openingSeconds",
                               "bladeRadius", "spinSpeed"});
        ReadCycle(n);
        bladeRadius = n.OptionalFloat("bladeRadius", bladeRadius, 1.5f, 4.0f);
        spinSpeed = n.OptionalFloat("spinSpeed", spinSpeed, 0.0f, 60.0f);
    }
};

class VerticalGrinderKind final : public ObstacleKindOf<VerticalGrinderSettings> {
  public:
    std::string_view Name() const override { return "vertical_grinder"; }

  protected:
    void BuildKind(GameObject& obstacle, const VerticalGrinderSettings& s) const override;
};

}  // namespace holdrun
