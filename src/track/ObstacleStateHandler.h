#pragma once
// An obstacle on the track: its settings and where it lies. Timing phases and safe windows
// come with the obstacle kinds.
#include "platform/core/Component.h"
#include "track/ObstacleSettings.h"

namespace holdrun {

// Its settings (from the track file) are the ObstacleSettings it derives from.
class ObstacleStateHandler final : public ComponentOf<ObstacleStateHandler>, public ObstacleSettings {
  public:
    // State.
    float overallObstacleDistance = 0.0f;
    bool closed = false;
    bool stopped = false;

    void StopObstacle() { stopped = true; }
};

}  // namespace holdrun
