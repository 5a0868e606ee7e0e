#pragma once
// The camera director: the intro move from the start pose to the race pose (the podium and the
// roster glide with it), the follow of the leading runner, the four scripted end moves with the
// light's sweep, the super final with the bots' small camera, and a field-of-view pulse.
// The rig: this object follows the runner; under it the rotator (a yaw); under that the camera,
// whose local pose and field of view the placements and the moves set. Poses are marker objects
// whose disabled camera holds the field of view.
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/data/Math.h"

namespace holdrun {

class Camera;
class GameManager;
class MiniCameraScript;

class CameraScript final : public ComponentOf<CameraScript> {
  public:
    static inline Handle<CameraScript> cameraScript;

    // Settings.
    bool lerpY = true;
    float yLerp = 2.5f;
    bool rotateCamera = true;
    float rotLerp = 3.0f;
    float fovTime = 0.4f;
    float defaultScaledFOV = 34.0f;
    Handle<Transform> cameraRotator;
    Handle<Transform> cameraTr;
    Handle<Camera> camera;
    Handle<Transform> startTr;
    Handle<Camera> startCamera;
    Handle<Transform> startTargetTr;
    Handle<Camera> startTargetCamera;
    AnimationCurve startCurve = AnimationCurve::EaseInOut();
    float startTime = 2.0f;
    Handle<Transform> podiumTr;
    Handle<Transform> podiumStartTr;
    Handle<Transform> podiumTargetTr;
    Handle<Transform> directionalLightTr;
    Handle<Transform> startTransitionTr;
    Handle<Camera> startTransitionCamera;
    float targetTransitionYEuler = 0.0f;
    AnimationCurve transitionYEulerCurve = AnimationCurve::EaseInOut();
    float finishTime = 2.0f;
    Handle<Transform> finishTargetTr;
    Handle<Camera> finishTargetCamera;
    float stairTime = 1.5f;
    Handle<Transform> stairTargetTr;
    Handle<Camera> stairTargetCamera;
    float endStairTime = 1.0f;
    Handle<Transform> endStairTargetTr;
    Handle<Camera> endStairTargetCamera;
    float trophyTime = 1.5f;
    Handle<Transform> trophyTargetTr;
    Handle<Camera> trophyTargetCamera;
    Handle<GameObject> botsMiniCamera;
    Handle<MiniCameraScript> playerMiniCameraScript;
    Handle<GameObject> superFinalGO;

    // State.
    Handle<GameManager> gameManager;
    Handle<Transform> playersParentTr;
    bool leadCamera = true;
    glm::vec3 lastTargetPos{0.0f};
    bool lockCameraPosB = false;
    glm::vec3 lockCameraPos{0.0f};
    float normalFOV = 40.0f;
    float fovTimer = 100.0f;
    float newScaledFOV = 0.0f;
    bool onStartFov = false;
    bool startCameraMove = false;
    float startTimer = 0.0f;
    float startDirLightYEuler = 0.0f;
    float targetDirLightYEuler = 0.0f;
    bool transition = false;
    float timer = 0.0f;
    float time = 1.0f;
    float cameraRatio = 0.0f;
    Handle<Transform> targetTransitionTr;
    Handle<Camera> targetTransitionCamera;
    float startTransitionYEuler = 0.0f;
    glm::quat startFinishCameraRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat endFinishCameraRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool finishCameraMove = false;
    bool stairCameraMove = false;
    bool endStairCameraMove = false;
    bool trophyCameraMove = false;

    // Set-up.
    void Awake() override;
    void ForceStart(GameManager& manager);
    void StartCameraMovement();

    // Ticks.
    void Update() override;
    void LateUpdate() override;

    // Operations.
    void SetPosition(const glm::vec3& target, float posLerp);
    void SetForward(const glm::quat& targetRotation);
    void SetRotation(const glm::quat& targetRotation) { SetForward(targetRotation); }
    void StartFinalCameraMove();
    void StartStairsCameraMove();
    void StartEndStairsCameraMove();
    void StartTrophyCameraMove();
    void SwitchOnBotsMiniCamera();
    Routine SwitchOffBotsMiniCameraDelay(bool showTextAnimation);
    void StartFOVAnimation(float newFOV);
    void StartFOVAnimation();
    void SetNearClipPlane(float distance);
    bool lateTickOn() const { return lateTickB; }

    void DescribeFields(FieldVisitor& v) override;

  private:
    bool lateTickB = false;
    bool introUnfinishedLoggedB = false;
    bool introWaitsForTrackB = false;

    void IntroTick();
    void PoseIntro(float b);
    void EndIntro();
    void TransitionTick();
    void BeginTransition(Transform* target, Camera* targetCamera, float moveTime);
    void SweepLightFrom(float targetOffset);
    void SetLightYaw(float yaw);
    Routine SuperFinal();
};

}  // namespace holdrun
