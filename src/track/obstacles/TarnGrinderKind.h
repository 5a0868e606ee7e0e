#pragma once
// A toothed wheel rolling to and fro under a gantry: it comes down onto the road and
// goes up again; while it is down a runner is caught, turned to it and ground.
#include "track/obstacles/CrusherParts.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct TarnGrinderSettings final : ObstacleKindSettings, CrusherParts::CycleSettings {
    TarnGrinderSettings() {
        cycleSeconds = 3.6f;
        closingSeconds = 0.4f;
        closedSeconds = 1.2f;
        openingSeconds = 0.5f;
    }
    float wheelRadius = 1.4f;
    float rollSpeed = 3.0f;  // the wheel's fastest roll across the road, metres per second

    void Read(const DataNode& n) {
        n.RejectUnknownFields({"cycleSeconds", "closingSeconds", "closedSeconds", "openingSeconds",
                               "wheelRadius", "rollSpeed"});
        ReadCycle(n);
        wheelRadius = n.OptionalFloat("wheelRadius", wheelRadius, 0.8f, 2.5f);
        rollSpeed = n.OptionalFloat("rollSpeed", rollSpeed, 0.5f, 10.0f);
    }
};

class TarnGrinderKind final : public ObstacleKindOf<TarnGrinderSettings> {
  public:
    std::string_view Name() const override { return "tarn_grinder"; }

  protected:
    void BuildKind(GameObject& obstacle, const TarnGrinderSettings& s) const override;
    void FillKindHolder(GameObject& obstacle, const TarnGrinderSettings& s,
                        CameraSetter& holder) const override;
};

}  // namespace holdrun
