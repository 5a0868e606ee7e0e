#pragma once
// The camera placements along the track and the obstacles in track order. Each late tick it
// passes the placements the followed runner has run by and eases the camera toward the current
// one, by time or in step with the distance run toward the next.
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/data/Math.h"
#include "runner/RunnerRef.h"

namespace holdrun {

class Camera;
class CameraScript;
class CameraSetter;
class ObstacleScript;

class CameraSetterManager final : public ComponentOf<CameraSetterManager> {
  public:
    static inline Handle<CameraSetterManager> cameraSetterManager;

    // Settings.
    AnimationCurve timeCurve = AnimationCurve::EaseInOut();
    float defaultTimeToChange = 1.0f;
    float cameraFOVMultiplier = 1.0f;  // the developer panel may change it
    Handle<Transform> waterTr;
    Handle<Transform> mainCameraParent;
    Handle<Transform> cameraRotatorTr;
    Handle<Transform> cameraTr;
    Handle<Camera> camera;
    Handle<CameraScript> cameraScript;

    // One entry per enabled placement, in registration (track) order.
    std::vector<float> distances;
    std::vector<bool> transitWithDistance;
    std::vector<bool> lockPersRotations;
    std::vector<glm::vec3> lockPersPoss;
    std::vector<float> times;
    std::vector<glm::vec3> cameraRotatorEulers;
    std::vector<Handle<Transform>> cameraTargetTrs;
    std::vector<float> targetCameraFOVs;
    std::vector<Handle<GameObject>> objectsToHide;
    // Every registered marker, and the first obstacle under each marker that has one.
    std::vector<Handle<CameraSetter>> cameraSetters;
    std::vector<Handle<ObstacleScript>> obstaclesScripts;
    std::vector<float> obstaclesDistances;
    // Track distance of the placement tagged "Finish"; the level controller reads it at the start.
    bool hasFinish = false;
    float finishDistance = 0.0f;

    // State.
    int thisDistanceIndex = 0;
    RunnerRef persScript;
    bool lockPersRotation = false;
    Handle<Transform> targetCameraTr;
    float targetCameraFOV = 40.0f;
    glm::vec3 startPos{0.0f};
    glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
    float startCameraFOV = 40.0f;
    float currentCameraFOV = 40.0f;
    float timeToChange = 1.0f;
    float timerToChange = 0.0f;
    float timerCameraRatio = 0.0f;
    float distanceCameraRatio = 0.0f;
    bool transitCameraWithDistance = false;
    float distOnTransitStart = 0.0f;

    void Awake() override { cameraSetterManager = this; }
    void AddObstacle(CameraSetter& setter);
    void SetObstacles();
    void StopObstacles();
    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    void PassPlacements(PersScript& runner);
    void EaseCamera(const PersScript& runner);
    void RegisterPlacement(CameraSetter& setter);
    void RegisterObstacles(CameraSetter& setter);
};

}  // namespace holdrun
