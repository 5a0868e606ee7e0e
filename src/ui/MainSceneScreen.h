#pragma once
// The screen of the level map: the button that opens the settings.
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "ui/UIScreenBase.h"

namespace holdrun {

class MainSceneScreen final : public ComponentOf<MainSceneScreen, UIScreenBase> {
  public:
    Handle<Button> SettingsButton;

    void DescribeFields(FieldVisitor& v) override {
        UIScreenBase::DescribeFields(v);
        v.Reference("SettingsButton", SettingsButton);
    }

  protected:
    void OnInitializeInUIManager() override;
    void OnInitializeScreen() override;
};

}  // namespace holdrun
