/*
 * Connects the in-game screen to the rest of the UI: it publishes itself in UIManager, routes four
 * buttons to UIEventHandler, and shows or hides its panel when the screen is switched. It holds no
 * race logic; the handles for costs, values and boosts are only declared to the field visitor
 * here, and clicks are handled in UIEventHandler.
 */
#include "ui/GameScreen.h"

#include "ui/UIEventHandler.h"
#include "ui/UIManager.h"

namespace holdrun {

void GameScreen::DescribeFields(FieldVisitor& v) {
    // The base class describes its own fields first; without this call they would be left out of
    // the visit.
    UIScreenBase::DescribeFields(v);
    v.Reference("panel", panel);
    v.Reference("RestartButton", RestartButton);
    v.Reference("HomeButton", HomeButton);
    v.Reference("reviveTimeUpgradeButton", reviveTimeUpgradeButton);
    v.Reference("reviveTimeAnimation", reviveTimeAnimation);
    v.Reference("reviveCostText", reviveCostText);
    v.Reference("reviveValueText", reviveValueText);
    v.Reference("reviveGemsParent", reviveGemsParent);
    v.Reference("reviveAdsParent", reviveAdsParent);
    v.Reference("reviveMaxedParent", reviveMaxedParent);
    v.Reference("speedUpgradeButton", speedUpgradeButton);
    v.Reference("speedUpgradeAnimation", speedUpgradeAnimation);
    v.Reference("speedCostText", speedCostText);
    v.Reference("speedValueText", speedValueText);
    v.Reference("speedGemsParent", speedGemsParent);
    v.Reference("speedAdsParent", speedAdsParent);
    v.Reference("speedMaxedParent", speedMaxedParent);
    v.Reference("canvasCamera", canvasCamera);
    v.Reference("fastRevivePanel", fastRevivePanel);
    v.Reference("fastReviveButton", fastReviveButton);
    v.Reference("reviveButton", reviveButton);
    v.Reference("invincibilityButton", invincibilityButton);
    v.Reference("startGameTrigger", startGameTrigger);
}

void GameScreen::OnInitializeInUIManager() {
    // There is one slot for this screen, so a second instance that initializes later replaces the
    // first.
    UIManager::GameScreen = this;
}

void GameScreen::OnInitializeScreen() {
    // Only restart, home and the two upgrade buttons get their actions here; the boost buttons are
    // not touched by this method.
    SetClickAction(RestartButton.Get(), UIEventHandler::To(&UIEventHandler::OnInGameRestartClicked));
    SetClickAction(HomeButton.Get(), UIEventHandler::To(&UIEventHandler::OnHomeClicked));
    SetClickAction(reviveTimeUpgradeButton.Get(),
                   UIEventHandler::To(&UIEventHandler::OnReviveTimeUpgradeClicked));
    SetClickAction(speedUpgradeButton.Get(), UIEventHandler::To(&UIEventHandler::OnSpeedUpgradeClicked));
}

float GameScreen::OnEnableScreen() {
    // Only the panel is switched, not the screen's own object.
    Show(panel.Get(), true);
    return 0.0f;
}

float GameScreen::OnDisableScreen() {
    Show(panel.Get(), false);
    return 0.0f;
}

}  // namespace holdrun
