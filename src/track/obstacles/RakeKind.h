#pragma once
// A rake that comes down at the marker, sweeps forward along its own path and lifts back;
// runners it catches from behind are dragged along and left lying.
#include "track/obstacles/CrusherParts.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct RakeSettings final : ObstacleKindSettings, CrusherParts::CycleSettings {
    RakeSettings() {
        cycleSeconds = 5.0f;
        closingSeconds = 0.5f;
        closedSeconds = 2.0f;
        openingSeconds = 1.2f;
    }
    float strokeLength = 8.0f;   // how far the rake sweeps
    float forwardOffset = 0.0f;  // added to where raked runners are carried
    float distanceDrag = 2.0f;   // how far a raked runner is set back when let go
    float reviveTime = 8.6f;     // how long a raked runner lies

    void Read(const DataNode& n) {
        n.RejectUnknownFields({"cycleSeconds", "closingSeconds", "closedSeconds", "openingSeconds",
                               "strokeLength", "forwardOffset", "distanceDrag", "reviveTime"});
        ReadCycle(n);
        strokeLength = n.OptionalFloat("strokeLength", strokeLength, 2.0f, 30.0f);
        forwardOffset = n.OptionalFloat("forwardOffset", forwardOffset, -100.0f, 100.0f);
        distanceDrag = n.OptionalFloat("distanceDrag", distanceDrag, 0.0f, 50.0f);
        reviveTime = n.OptionalFloat("reviveTime", reviveTime, 0.0f, 30.0f);
    }
};

class RakeKind final : public ObstacleKindOf<RakeSettings> {
  public:
    std::string_view Name() const override { return "rake"; }

  protected:
    void BuildKind(GameObject& obstacle, const RakeSettings& s) const override;
};

}  // namespace holdrun
