#pragma once
// The pusher: two padded rams slide in from both sides of the road until they meet in the middle,
// shoving aside whoever is between them, and draw back.
#include "track/obstacles/ObstacleKind.h"

#include "platform/data/Math.h"

namespace holdrun {

struct PusherSettings final : ObstacleKindSettings {
    glm::vec3 pushImpulse{0.0f};
    glm::vec3 directionalPushImpulse{0.0f, 3.0f, 7.0f};
    float pushMultiplier = 1.0f;
    float unpushDelay = 3.0f;
    float cycleSeconds = 3.0f;
    void Read(const DataNode& n);
};

class PusherKind final : public ObstacleKindOf<PusherSettings> {
  public:
    std::string_view Name() const override { return "pusher"; }

  protected:
    void BuildKind(GameObject& obstacle, const PusherSettings& s) const override;
};

}  // namespace holdrun
