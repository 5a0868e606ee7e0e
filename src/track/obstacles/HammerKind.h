#pragma once
// A mallet on a frame ahead of the lanes: it rears up, slams flat across the road and
// lifts again; its head flattens runners while it works.
#include "track/obstacles/CrusherParts.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct HammerSettings final : ObstacleKindSettings, CrusherParts::CycleSettings {
    HammerSettings() {
        cycleSeconds = 3.0f;
        closingSeconds = 0.35f;
        closedSeconds = 0.5f;
        openingSeconds = 0.8f;
    }
    float reach = 4.0f;  // the handles' length: the pivot stands this far past the marker

    void Read(const DataNode& n) {
        n.RejectUnknownFields({"cycleSeconds", "closingSeconds", "closedSeconds", "openingSeconds", "reach"});
        ReadCycle(n);
        reach = n.OptionalFloat("reach", reach, 2.0f, 8.0f);
    }
};

class HammerKind final : public ObstacleKindOf<HammerSettings> {
  public:
    std::string_view Name() const override { return "hammer"; }

  protected:
    void BuildKind(GameObject& obstacle, const HammerSettings& s) const override;
};

}  // namespace holdrun
