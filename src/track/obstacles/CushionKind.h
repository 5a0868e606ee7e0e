#pragma once
// "cushion": a big soft pillow across the road that runners jump over at the track action
// "JumpOver"; a jump trigger in front of it tells bots of the jump variant when to jump.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct CushionSettings final : ObstacleKindSettings {
    float width = 5.6f;
    float height = 1.0f;
    float depth = 1.6f;          // along the track
    float triggerLength = 3.0f;  // of the jump trigger, ending at the cushion
    void Read(const DataNode& n);
};

class CushionKind final : public ObstacleKindOf<CushionSettings> {
  public:
    std::string_view Name() const override { return "cushion"; }
    void BuildKind(GameObject& obstacle, const CushionSettings& s) const override;
};

}  // namespace holdrun
