#pragma once
// What a level designer sets on an obstacle; the track file and the obstacle component share it.
#include <string>

namespace holdrun {

struct ObstacleSettings {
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
};

}  // namespace holdrun
