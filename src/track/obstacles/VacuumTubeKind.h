#pragma once
// A hose from a tower ahead of the lanes whose nozzle sweeps across the road; while it
// sucks, a runner under the nozzle is drawn up into it.
#include "track/obstacles/CrusherParts.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct VacuumTubeSettings final : ObstacleKindSettings, CrusherParts::CycleSettings {
    VacuumTubeSettings() {
        cycleSeconds = 4.0f;
        closingSeconds = 0.4f;
        closedSeconds = 1.6f;
        openingSeconds = 0.4f;
    }
    int bones = 8;             // the hose's bones
    float boneLength = 0.75f;  // between two bones
    float maxAngle = 55.0f;    // the bend of the last bone at a full sweep, degrees
    float height = 2.6f;       // the hose's height over the road

    void Read(const DataNode& n) {
        n.RejectUnknownFields({"cycleSeconds", "closingSeconds", "closedSeconds", "openingSeconds", "bones",
                               "boneLength", "maxAngle", "height"});
        ReadCycle(n);
        bones = n.OptionalInt("bones", bones, 3, 16);
        boneLength = n.OptionalFloat("boneLength", boneLength, 0.3f, 2.0f);
        maxAngle = n.OptionalFloat("maxAngle", maxAngle, 0.0f, 89.0f);
        height = n.OptionalFloat("height", height, 2.0f, 5.0f);
    }
};

class VacuumTubeKind final : public ObstacleKindOf<VacuumTubeSettings> {
  public:
    std::string_view Name() const override { return "vacuum_tube"; }

  protected:
    void BuildKind(GameObject& obstacle, const VacuumTubeSettings& s) const override;
    void FillKindHolder(GameObject& obstacle, const VacuumTubeSettings& s,
                        CameraSetter& holder) const override;
};

}  // namespace holdrun
