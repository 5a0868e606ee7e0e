#pragma once
// The grab claw: a claw on a cable under a gantry that drops onto the road and rises again; a
// runner it closes on is grabbed by the head, the body or the foot and carried up.
#include "track/obstacles/GrabTrigger.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct GrabClawSettings final : ObstacleKindSettings {
    EGrabTargetType targetType = EGrabTargetType::Body;
    float offTime = 5.0f;
    bool backOut = true;
    bool takeLenght = false;
    bool rotate = false;
    bool bugEnable = false;
    float cycleSeconds = 3.0f;
    void Read(const DataNode& n);
    float CycleSeconds() const override { return cycleSeconds; }
};

class GrabClawKind final : public ObstacleKindOf<GrabClawSettings> {
  public:
    std::string_view Name() const override { return "grab_claw"; }

  protected:
    void BuildKind(GameObject& obstacle, const GrabClawSettings& s) const override;
};

}  // namespace holdrun
