#pragma once
// "trap_door": a door in the road whose two leaves drop open and swing shut in a loop. While it is
// open its marker's action is active, so a runner reaching "TrapFall" falls to the height of the
// obstacle's "ActionTarget" (the water below), and swims until "Untrap". With an under floor (the
// jump variant) a runner who falls lands on it, named with a leading "U", and runs on below.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

class AnimationClip;

struct TrapDoorSettings final : ObstacleKindSettings {
    float width = 5.0f;  // across the road
    float length = 3.0f;
    float cycle = 3.0f;             // seconds, shut and open again
    float openSeconds = 1.2f;       // held open
    float swingSeconds = 0.25f;     // each way
    float fallDepth = 6.0f;         // below the road: the water surface a runner falls to
    float underFloorLength = 0.0f;  // of the floor at fallDepth, from the door's front; 0: none
    void Read(const DataNode& n);
};

class TrapDoorKind final : public ObstacleKindOf<TrapDoorSettings> {
  public:
    std::string_view Name() const override { return "trap_door"; }
    void BuildKind(GameObject& obstacle, const TrapDoorSettings& s) const override;
    std::optional<std::pair<float, float>> KindRoadOpening(const TrapDoorSettings& s) const override {
        return std::pair{0.0f, s.length};
    }
    static std::shared_ptr<AnimationClip> Cycle(const TrapDoorSettings& s);
};

}  // namespace holdrun
