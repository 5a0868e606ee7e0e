#pragma once
// A cage lid with a spinning rotor: it drops over the road and lifts again; runners under
// it are blended.
#include "track/obstacles/CrusherParts.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct BlenderSettings final : ObstacleKindSettings, CrusherParts::CycleSettings {
    BlenderSettings() {
        cycleSeconds = 4.0f;
        closingSeconds = 0.5f;
        closedSeconds = 1.2f;
        openingSeconds = 0.8f;
    }
    float radius = 2.8f;  // the lid's radius

    void Read(const DataNode& n) {
        n.RejectUnknownFields(
            {"cycleSeconds", "closingSeconds", "closedSeconds", "openingSeconds", "radius"});
        ReadCycle(n);
        radius = n.OptionalFloat("radius", radius, 2.0f, 4.0f);
    }
};

class BlenderKind final : public ObstacleKindOf<BlenderSettings> {
  public:
    std::string_view Name() const override { return "blender"; }

  protected:
    void BuildKind(GameObject& obstacle, const BlenderSettings& s) const override;
};

}  // namespace holdrun
