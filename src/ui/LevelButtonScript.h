#pragma once
// One card of the level map (or its free-try button): a press selects it, a click asks the menu
// to load its level. The menu decides whether the click counts.
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"

namespace holdrun {

class MainMenuManager;

class LevelButtonScript final : public ComponentOf<LevelButtonScript>, public PointerHandler {
  public:
    Handle<MainMenuManager> MainMenuManager_;
    int trueLevelIndex = 1;
    int cycledLevelIndex = 1;
    Handle<Button> thisButton;

    void DescribeFields(FieldVisitor& v) override {
        v.Reference("MainMenuManager_", MainMenuManager_);
        v.State("trueLevelIndex", trueLevelIndex);
        v.State("cycledLevelIndex", cycledLevelIndex);
        v.Reference("thisButton", thisButton);
    }

    void LoadLevel();
    void LoadLevelForAd();
    // Cancels the pressed look of a press that turned into a drag.
    void DeselectButton();

    void OnPointerDown(const PointerEventData&) override;
};

}  // namespace holdrun
