/*
 * Turns button presses into calls on the level controller or the upgrade manager. Each operation
 * looks its target up at the moment of the press and does nothing when the handle is empty, so no
 * pointer is kept across scene loads. Only the in-game restart does more: it reports the level and
 * the game count before restarting.
 */
#include "ui/UIEventHandler.h"

#include <string>

#include "economy/UpgradeManager.h"
#include "platform/sdk/Sdk.h"
#include "play/GameManager.h"

namespace holdrun {
namespace {

GameManager* Level() {
    return GameManager::gameManager.Get();
}

}  // namespace

void UIEventHandler::OnInGameRestartClicked() {
    GameManager* gm = Level();
    if (!gm) return;
    // The event goes out before the restart, while the controller still holds the number of the
    // level being retried.
    Sdk::Get().SendEvent("retry_button", {{"level_number", std::to_string(gm->level)},
                                          {"game_count", Sdk::Get().GameCount()}});
    gm->RestartScene();
}

void UIEventHandler::OnHomeClicked() {
    if (GameManager* gm = Level()) gm->LoadMainMenu();
}

void UIEventHandler::OnReviveTimeUpgradeClicked() {
    if (UpgradeManager* upgrades = UpgradeManager::upgradeManager.Get())
        upgrades->OnReviveTimeUpgradeButtonClicked();
}

void UIEventHandler::OnSpeedUpgradeClicked() {
    if (UpgradeManager* upgrades = UpgradeManager::upgradeManager.Get())
        upgrades->OnSpeedUpgradeButtonClicked();
}

void UIEventHandler::OnNextClicked() {
    if (GameManager* gm = Level()) gm->LoadNextScene();
}

void UIEventHandler::OnWinRestartClicked() {
    if (GameManager* gm = Level()) gm->RestartFromWinPanel();
}

void UIEventHandler::OnWinHomeClicked() {
    if (GameManager* gm = Level()) gm->LoadMainMenuFromWinScreen();
}

void UIEventHandler::OnShopClicked() {
    if (GameManager* gm = Level()) gm->LoadShopScene();
}

void UIEventHandler::OnDoubleEarningsClicked() {
    if (GameManager* gm = Level()) gm->OnDoubleEarningsClicked();
}

void UIEventHandler::OnLoseRestartClicked() {
    // Unlike the in-game restart, this one sends no retry event from here.
    if (GameManager* gm = Level()) gm->RestartScene();
}

void UIEventHandler::OnLoseHomeClicked() {
    if (GameManager* gm = Level()) gm->LoadMainMenuFromLoseScreen();
}

}  // namespace holdrun
