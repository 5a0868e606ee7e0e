/*
 * Wires the loss screen's buttons and, when it is enabled, asks for an interstitial if the remote
 * setting allows it, then shows the panel and plays its animation.
 */
#include "ui/LevelLostScreen.h"

#include "boosts/RemoteConfigsLoader.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/Sdk.h"
#include "ui/UIEventHandler.h"
#include "ui/UIManager.h"

namespace holdrun {

void LevelLostScreen::DescribeFields(FieldVisitor& v) {
    UIScreenBase::DescribeFields(v);
    v.Reference("panel", panel);
    v.Reference("RestartPanel", RestartPanel);
    v.Reference("RestartButton", RestartButton);
    v.Reference("HomeButton", HomeButton);
    v.Reference("ButtonPanel", ButtonPanel);
    v.Reference("TryAgainText", TryAgainText);
}

void LevelLostScreen::OnInitializeInUIManager() {
    UIManager::LevelLost = this;
}

void LevelLostScreen::OnInitializeScreen() {
    // One action serves both the panel and the button, so a tap anywhere restarts in the same way.
    const auto restart = UIEventHandler::To(&UIEventHandler::OnLoseRestartClicked);
    SetClickAction(RestartPanel.Get(), restart);
    SetClickAction(RestartButton.Get(), restart);
    SetClickAction(HomeButton.Get(), UIEventHandler::To(&UIEventHandler::OnLoseHomeClicked));
}

float LevelLostScreen::OnEnableScreen() {
    if (RemoteConfigsLoader::Get<FSAtEndConfig>().IsEnabled) Sdk::Get().ShowInterstitial("fs_level_lost");
    Show(panel.Get(), true);
    // The clip player is optional: a panel without one is shown with no animation.
    if (GameObject* p = panel.Get())
        if (ClipPlayer* clips = p->GetComponent<ClipPlayer>()) clips->Play();
    return 0.0f;
}

}  // namespace holdrun
