/*
 * Registers the level map's screen in the registry and makes its settings button toggle whichever
 * settings screen is registered at the tap.
 */
#include "ui/MainSceneScreen.h"

#include "ui/SettingsScreen.h"
#include "ui/UIManager.h"

namespace holdrun {

void MainSceneScreen::OnInitializeInUIManager() {
    UIManager::MainScene = this;
}

void MainSceneScreen::OnInitializeScreen() {
    SetClickAction(SettingsButton.Get(), [] {
        if (SettingsScreen* s = UIManager::Find(UIManager::Settings, "Settings"))
            s->OnSettingsButtonClicked();
    });
}

}  // namespace holdrun
