#include "content/FollowCamera.h"

#include "camera/CameraScript.h"
#include "platform/core/GameObject.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"
#include "track/TrackParentScript.h"

namespace holdrun {

void FollowCamera::LateUpdate() {
    Camera* camera = gameObject()->GetComponent<Camera>();
    CameraScript* director = gameObject()->GetComponent<CameraScript>();
    if (camera) {
        camera->fieldOfView = fieldOfView;
        camera->farClipPlane = farClipPlane;
        if (director) camera->nearClipPlane = director->nearClipPlane;
    }
    const PersScript* player = PersScript::playerPersScript.Get();
    const GameManager* gm = GameManager::gameManager.Get();
    if (!director || !player || !player->transform()->parent()) return;
    if (gm && gm->gameStarted) return;  // the leading runner moves the camera now
    const Transform* carrier = player->transform()->parent();
    // A standing runner would sit on the screen's bottom edge: look from a little further back.
    director->MoveTo(player->transform()->position() - carrier->forward() * standingPullBack, followLerp);
    director->LookTo(carrier->forward());
    // Until the track stands where it is raced, the runners still move into place: stay on them.
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    if (!placed || !track || !track->trackIsReady) {
        placed = true;
        transform()->SetPositionAndRotation(
            director->targetPosition + director->targetRotation * director->followOffset,
            director->targetRotation);
    }
}

}  // namespace holdrun
