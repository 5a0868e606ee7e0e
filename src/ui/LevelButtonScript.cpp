/*
 * Forwards a card's presses and clicks to the menu with its two level indices and itself, and does
 * nothing while the menu handle is empty.
 */
#include "ui/LevelButtonScript.h"

#include "ui/MainMenuManager.h"

namespace holdrun {

void LevelButtonScript::LoadLevel() {
    if (MainMenuManager* menu = MainMenuManager_.Get())
        menu->LoadLevel(trueLevelIndex, cycledLevelIndex, *this);
}

void LevelButtonScript::LoadLevelForAd() {
    if (MainMenuManager* menu = MainMenuManager_.Get())
        menu->LoadLevelForAd(trueLevelIndex, cycledLevelIndex, *this);
}

void LevelButtonScript::DeselectButton() {
    if (Button* b = thisButton.Get()) {
        // The off-and-on switch drops the press, and the button always ends up enabled.
        b->SetEnabled(false);
        b->SetEnabled(true);
    }
}

void LevelButtonScript::OnPointerDown(const PointerEventData&) {
    if (MainMenuManager* menu = MainMenuManager_.Get()) menu->SetLevelButton(*this);
}

}  // namespace holdrun
