#pragma once
// A jaw that presses down onto a base plate and lets go; runners under it are squeezed
// flat while its squeezeRatio runs up and back to 0. An hourglass on its post shows the cycle.
#include "track/obstacles/CrusherParts.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct ViseSettings final : ObstacleKindSettings, CrusherParts::CycleSettings {
    ViseSettings() {
        cycleSeconds = 3.2f;
        closingSeconds = 0.6f;
        closedSeconds = 0.8f;
        openingSeconds = 0.6f;
    }
    float squeezeHeight = 0.6f;  // the gap left under the closed jaw

    void Read(const DataNode& n) {
        n.RejectUnknownFields(
            {"cycleSeconds", "closingSeconds", "closedSeconds", "openingSeconds", "squeezeHeight"});
        ReadCycle(n);
        squeezeHeight = n.OptionalFloat("squeezeHeight", squeezeHeight, 0.3f, 1.5f);
    }
};

class ViseKind final : public ObstacleKindOf<ViseSettings> {
  public:
    std::string_view Name() const override { return "vise"; }

  protected:
    void BuildKind(GameObject& obstacle, const ViseSettings& s) const override;
};

}  // namespace holdrun
