#pragma once
// The pins: three big pins hang from a gantry over the lanes, raised toward the runners, and
// swing through together every few seconds, knocking runners away from the side they stand on.
#include "track/obstacles/ObstacleKind.h"

#include "platform/data/Math.h"

namespace holdrun {

struct PinSettings final : ObstacleKindSettings {
    glm::vec3 pushImpulse{0.0f, 3.0f, -7.0f};
    bool rewriteImpulseFromPosition = true;
    float waitToPlay = 0.5f;
    float timeToLoop = 3.0f;
    void Read(const DataNode& n);
};

class PinKind final : public ObstacleKindOf<PinSettings> {
  public:
    std::string_view Name() const override { return "pin"; }

  protected:
    void BuildKind(GameObject& obstacle, const PinSettings& s) const override;
};

}  // namespace holdrun
