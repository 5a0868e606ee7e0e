#pragma once
// "platforms": moving platforms over a gap, ridden between the track actions "StartPlatforms"
// and "EndPlatforms"; a runner that misses one falls to the height of the obstacle's
// "ActionTarget".
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct PlatformsSettings final : ObstacleKindSettings {
    int platformCount = 3;
    float length = 18.0f;       // start to finish, metres
    float platformDiff = 1.0f;  // a quarter of a platform's length
    float time = 3.2f;          // one back-and-forth, seconds
    float fallDepth = 6.0f;     // below the road, where a runner who misses lands
    void Read(const DataNode& n);
};

class PlatformsKind final : public ObstacleKindOf<PlatformsSettings> {
  public:
    std::string_view Name() const override { return "platforms"; }
    void BuildKind(GameObject& obstacle, const PlatformsSettings& s) const override;
    std::optional<std::pair<float, float>> KindRoadOpening(const PlatformsSettings& s) const override {
        return std::pair{0.0f, s.length};
    }
};

}  // namespace holdrun
