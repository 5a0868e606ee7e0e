/*
 * Registers the start screen and switches its panel on and off at once, reporting zero seconds of
 * animation to wait for.
 */
#include "ui/StartMenuScreen.h"

#include "ui/UIManager.h"

namespace holdrun {

void StartMenuScreen::OnInitializeInUIManager() {
    UIManager::StartMenu = this;
}

float StartMenuScreen::OnEnableScreen() {
    Show(panel.Get(), true);
    return 0.0f;
}

float StartMenuScreen::OnDisableScreen() {
    Show(panel.Get(), false);
    return 0.0f;
}

}  // namespace holdrun
