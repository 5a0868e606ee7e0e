#pragma once
// An obstacle on the track: its settings and where it lies. Timing phases and safe windows
// come with the obstacle kinds.
#include <string>

#include "platform/Component.h"

namespace holdrun {

class ObstacleStateHandler final : public ComponentOf<ObstacleStateHandler> {
  public:
    // Settings (from the track file).
    std::string kind;
    float endOffset = 2.0f;
    float closeDistance = 0.0f;
    float screamStartOffset = 3.0f;
    float screamEndOffset = 1.0f;
    float cutDistance = 0.0f;
    float nonCutDistance = 0.0f;
    float sideCutCorrector = 0.0f;
    bool changeBendSettings = false;
    float newBendMultiplier = 1.0f;

    // State.
    float overallObstacleDistance = 0.0f;
    bool closed = false;
    bool stopped = false;

    void StopObstacle() { stopped = true; }
};

}  // namespace holdrun
