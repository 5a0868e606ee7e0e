#pragma once
// Keeps the placement markers and the obstacles along the track in track order.
#include <vector>

#include "platform/Component.h"

namespace holdrun {

class CameraSetter;
class ObstacleStateHandler;
class PersScript;

class CameraSetterManager final : public ComponentOf<CameraSetterManager> {
  public:
    static inline Handle<CameraSetterManager> cameraSetterManager;

    float defaultTimeToChange = 1.0f;

    std::vector<Handle<CameraSetter>> cameraSetters;
    std::vector<float> distances;
    std::vector<Handle<ObstacleStateHandler>> obstaclesScripts;
    std::vector<float> obstaclesDistances;
    Handle<PersScript> persScript;
    Handle<Transform> waterTr;
    int thisDistanceIndex = 0;

    void Awake() override { cameraSetterManager = this; }
    void AddObstacle(CameraSetter& setter);
    void StopAllObstacles();
    void RemapReferences(const CloneMap& map) override;
};

}  // namespace holdrun
