#pragma once
// Keeps the placement markers and the obstacles along the track in track order.
#include <vector>

#include "platform/core/Component.h"
#include "runner/RunnerRef.h"

namespace holdrun {

class CameraSetter;
class ObstacleScript;
class PersScript;

class CameraSetterManager final : public ComponentOf<CameraSetterManager> {
  public:
    static inline Handle<CameraSetterManager> cameraSetterManager;

    float defaultTimeToChange = 1.0f;

    std::vector<Handle<CameraSetter>> cameraSetters;
    std::vector<float> distances;
    std::vector<Handle<ObstacleScript>> obstaclesScripts;
    std::vector<float> obstaclesDistances;
    RunnerRef persScript;
    Handle<Transform> waterTr;
    int thisDistanceIndex = 0;
    // Track distance of the placement tagged "Finish"; the level controller reads it at the start.
    bool hasFinish = false;
    float finishDistance = 0.0f;

    void Awake() override { cameraSetterManager = this; }
    void AddObstacle(CameraSetter& setter);
    void StopAllObstacles();
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
