/*
 * Each frame until the race starts, copies the player's position and its parent's heading onto the
 * rig; without a player or a parent the rig stays put.
 */
#include "content/FollowCamera.h"

#include "platform/core/GameObject.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"

namespace holdrun {

void FollowCamera::LateUpdate() {
    const GameManager* gm = GameManager::gameManager.Get();
    const PersScript* player = PersScript::playerPersScript.Get();
    if ((gm && gm->gameStarted) || !player || !player->transform()->parent()) return;
    // Height is dropped from the heading so a tilted parent cannot pitch the camera.
    const glm::vec3 f = player->transform()->parent()->forward();
    transform()->SetPositionAndRotation(player->transform()->position(),
                                        LookRotation(SafeNormalize(glm::vec3(f.x, 0.0f, f.z))));
}

}  // namespace holdrun
