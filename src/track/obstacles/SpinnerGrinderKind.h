#pragma once
// Two toothed drums in a pit across the road: they rise out of it spinning and sink
// back; a runner on them while they are up is caught and ground.
#include "track/obstacles/CrusherParts.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct SpinnerGrinderSettings final : ObstacleKindSettings, CrusherParts::CycleSettings {
    SpinnerGrinderSettings() {
        cycleSeconds = 3.0f;
        closingSeconds = 0.3f;
        closedSeconds = 1.0f;
        openingSeconds = 0.4f;
    }
    float spinSpeed = 12.0f;  // the drums' turn per frame at 60 frames a second, degrees
    float drumRadius = 0.55f;

    void Read(const DataNode& n) {
        n.RejectUnknownFields(
            {"cycleSeconds", "closingSeconds", "closedSeconds", "openingSeconds", "spinSpeed", "drumRadius"});
        ReadCycle(n);
        spinSpeed = n.OptionalFloat("spinSpeed", spinSpeed, 0.0f, 60.0f);
        drumRadius = n.OptionalFloat("drumRadius", drumRadius, 0.3f, 1.2f);
    }
};

class SpinnerGrinderKind final : public ObstacleKindOf<SpinnerGrinderSettings> {
  public:
    std::string_view Name() const override { return "spinner_grinder"; }

  protected:
    void BuildKind(GameObject& obstacle, const SpinnerGrinderSettings& s) const override;
    void FillKindHolder(GameObject& obstacle, const SpinnerGrinderSettings& s,
                        CameraSetter& holder) const override;
};

}  // namespace holdrun
