#pragma once
// The in-game screen: the race's display with its restart and home buttons, the upgrade buttons
// before the race, the boost buttons during it, and the touch area that starts the race.
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/UIScreenBase.h"

namespace holdrun {

class GameScreen final : public ComponentOf<GameScreen, UIScreenBase> {
  public:
    // ---- settings ----
    Handle<GameObject> panel;
    Handle<Button> RestartButton;
    Handle<Button> HomeButton;
    // Upgrades.
    Handle<Button> reviveTimeUpgradeButton;
    Handle<GameObject> reviveTimeAnimation;
    Handle<Text> reviveCostText;
    Handle<Text> reviveValueText;
    Handle<GameObject> reviveGemsParent;
    Handle<GameObject> reviveAdsParent;
    Handle<GameObject> reviveMaxedParent;
    Handle<Button> speedUpgradeButton;
    Handle<GameObject> speedUpgradeAnimation;
    Handle<Text> speedCostText;
    Handle<Text> speedValueText;
    Handle<GameObject> speedGemsParent;
    Handle<GameObject> speedAdsParent;
    Handle<GameObject> speedMaxedParent;
    Handle<GameObject> canvasCamera;
    // Boosts.
    Handle<GameObject> fastRevivePanel;
    Handle<Button> fastReviveButton;
    Handle<Button> reviveButton;
    Handle<Button> invincibilityButton;
    Handle<GameObject> startGameTrigger;

    void DescribeFields(FieldVisitor& v) override;

  protected:
    void OnInitializeInUIManager() override;
    void OnInitializeScreen() override;
    float OnEnableScreen() override;
    float OnDisableScreen() override;
};

}  // namespace holdrun
