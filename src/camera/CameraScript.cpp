#include "camera/CameraScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "play/GameManager.h"

namespace holdrun {

void CameraScript::DescribeFields(FieldVisitor& v) {
    v.Setting("introDuration", introDuration);
    v.Setting("followOffset", followOffset);
    v.Setting("lookDown", lookDown);
    v.Reference("gameManager", gameManager);
    v.State("targetPosition", targetPosition);
    v.State("targetRotation", targetRotation);
    v.State("positionLerp", positionLerp);
    v.State("introPlaying", introPlaying);
    v.State("finalMove", finalMove);
    v.State("nearClipPlane", nearClipPlane);
}

void CameraScript::ForceStart(GameManager& manager) {
    cameraScript = this;
    gameManager = &manager;
}

void CameraScript::StartCameraMovement() {
    introPlaying = true;
    StartRoutine(Intro());
}

Routine CameraScript::Intro() {
    co_await WaitForSeconds(introDuration);
    introPlaying = false;
    if (gameManager) gameManager->StartGameWithoutDelay();
}

void CameraScript::MoveTo(const glm::vec3& position, float lerp) {
    targetPosition = position;
    positionLerp = lerp;
}

void CameraScript::LookTo(const glm::vec3& flatForward) {
    const glm::vec3 f = SafeNormalize(glm::vec3(flatForward.x, 0.0f, flatForward.z));
    targetRotation = LookRotation(f) * Euler(lookDown, 0.0f, 0.0f);
}

void CameraScript::LateUpdate() {
    Transform* t = transform();
    const glm::vec3 want = targetPosition + targetRotation * followOffset;
    const float k = 1.0f - std::exp(-positionLerp * Time::deltaTime());
    t->SetPositionAndRotation(t->position() + (want - t->position()) * k,
                              Slerp(t->rotation(), targetRotation, k));
}

}  // namespace holdrun
