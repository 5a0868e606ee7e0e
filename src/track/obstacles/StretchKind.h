#pragma once
// A sticky run to the finish under a row of arches: runners entering it stretch and pull
// themselves along for the rest of the race. It never closes; its goo and arches wobble.
#include "track/obstacles/CrusherParts.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct StretchSettings final : ObstacleKindSettings {
    float cycleSeconds = 1.6f;  // one wobble
    float length = 12.0f;       // the sticky stretch's length along the track

    void Read(const DataNode& n) {
        n.RejectUnknownFields({"cycleSeconds", "length"});
        cycleSeconds = n.OptionalFloat("cycleSeconds", cycleSeconds, 0.4f, 10.0f);
        length = n.OptionalFloat("length", length, 4.0f, 40.0f);
    }
};

class StretchKind final : public ObstacleKindOf<StretchSettings> {
  public:
    std::string_view Name() const override { return "stretch"; }

  protected:
    void BuildKind(GameObject& obstacle, const StretchSettings& s) const override;
};

}  // namespace holdrun
