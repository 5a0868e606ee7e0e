#pragma once
// The camera director: the intro move, following the leading runner, the final move.
// It holds numbers only; the renderer reads its camera.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/data/Math.h"

namespace holdrun {

class GameManager;

class CameraScript final : public ComponentOf<CameraScript> {
  public:
    static inline Handle<CameraScript> cameraScript;

    // Settings.
    float introDuration = 1.5f;
    glm::vec3 followOffset{0.0f, 4.5f, -7.0f};
    float lookDown = 18.0f;

    // State.
    Handle<GameManager> gameManager;
    glm::vec3 targetPosition{0.0f};
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionLerp = 5.0f;
    bool introPlaying = false;
    bool finalMove = false;
    float nearClipPlane = 0.3f;

    void Awake() override { cameraScript = this; }
    void ForceStart(GameManager& manager);
    void StartCameraMovement();
    void StartFinalMove() { finalMove = true; }
    void MoveTo(const glm::vec3& position, float lerp);
    void LookTo(const glm::vec3& flatForward);
    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    Routine Intro();
};

}  // namespace holdrun
