#pragma once
// The settings panel: vibration (its row shown only where the device has haptics), sound, the
// privacy settings (only where consent rules apply to the player) and close, also by a tap
// around the panel.
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "ui/UIScreenBase.h"

namespace holdrun {

class SettingsScreen final : public ComponentOf<SettingsScreen, UIScreenBase> {
  public:
    // ---- settings ----
    Handle<GameObject> panel;
    Handle<EventTrigger> PanelTrigger;
    Handle<GameObject> VibroRow;
    Handle<Button> VibroButton;
    Handle<GameObject> VibroIcon;
    Handle<Button> SoundButton;
    Handle<GameObject> SoundIcon;
    Handle<Button> GDPRButton;
    Handle<Button> CloseButton;

    void OnSettingsButtonClicked();

    void DescribeFields(FieldVisitor& v) override;

  protected:
    void OnInitializeInUIManager() override;
    void OnInitializeScreen() override;
    float OnEnableScreen() override;
    float OnDisableScreen() override;

  private:
    void ShowSwitches();
    void OpenPrivacySettings();
};

}  // namespace holdrun
