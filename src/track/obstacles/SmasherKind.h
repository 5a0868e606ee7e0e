#pragma once
// A roller on a spring under a gantry: the spring shoots it down onto the road and draws
// it back up; runners under it are squashed into balls.
#include "track/obstacles/CrusherParts.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct SmasherSettings final : ObstacleKindSettings, CrusherParts::CycleSettings {
    SmasherSettings() {
        cycleSeconds = 2.6f;
        closingSeconds = 0.25f;
        closedSeconds = 0.45f;
        openingSeconds = 0.9f;
    }
    float height = 5.0f;  // the gantry's height

    void Read(const DataNode& n) {
        n.RejectUnknownFields(
            {"cycleSeconds", "closingSeconds", "closedSeconds", "openingSeconds", "height"});
        ReadCycle(n);
        height = n.OptionalFloat("height", height, 3.5f, 10.0f);
    }
};

class SmasherKind final : public ObstacleKindOf<SmasherSettings> {
  public:
    std::string_view Name() const override { return "smasher"; }

  protected:
    void BuildKind(GameObject& obstacle, const SmasherSettings& s) const override;
};

}  // namespace holdrun
