/*
 * Shows and hides the settings panel and flips the vibration and sound switches behind its
 * buttons. Each show first wires the buttons again through the base class, which also refreshes
 * the icons and asks about consent rules, then restarts the panel's animation. A switch press
 * changes the haptics service first and redraws from it, so the screen keeps no copy of the
 * switches.
 */
#include "ui/SettingsScreen.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/Sdk.h"
#include "services/HapticManager.h"
#include "ui/UIManager.h"

namespace holdrun {

void SettingsScreen::DescribeFields(FieldVisitor& v) {
    UIScreenBase::DescribeFields(v);
    v.Reference("panel", panel);
    v.Reference("PanelTrigger", PanelTrigger);
    v.Reference("VibroRow", VibroRow);
    v.Reference("VibroButton", VibroButton);
    v.Reference("VibroIcon", VibroIcon);
    v.Reference("SoundButton", SoundButton);
    v.Reference("SoundIcon", SoundIcon);
    v.Reference("GDPRButton", GDPRButton);
    v.Reference("CloseButton", CloseButton);
}

void SettingsScreen::OnInitializeInUIManager() {
    UIManager::Settings = this;
}

void SettingsScreen::OnSettingsButtonClicked() {
    // The flag flips as a show or hide is asked for, not when its sequence ends, so a quick second
    // tap reverses the first.
    if (IsScreenEnabled())
        DisableScreen();
    else
        EnableScreen();
}

void SettingsScreen::OnInitializeScreen() {
    SetClickAction(VibroButton.Get(), [this] {
        HapticManager::SetVibroEnabled(!HapticManager::VibroEnabled());
        ShowSwitches();
    });
    SetClickAction(SoundButton.Get(), [this] {
        HapticManager::SetSoundEnabled(!HapticManager::SoundEnabled());
        ShowSwitches();
    });
    SetClickAction(GDPRButton.Get(), [this] { OpenPrivacySettings(); });
    SetClickAction(CloseButton.Get(), [this] { DisableScreen(); });
    SetClickAction(PanelTrigger.Get(), [this] { DisableScreen(); });
    ShowSwitches();
    if (GDPRButton) {
        // The answer may arrive after the screen is gone; the copied handle refers to the button
        // without the screen and yields null once the button is destroyed.
        Handle<Button> privacy = GDPRButton;
        Sdk::Get().AskConsentRulesApply([privacy](bool apply) {
            if (Button* b = privacy.Get()) b->gameObject()->SetActive(apply);
        });
    }
}

float SettingsScreen::OnEnableScreen() {
    // Hidden and shown again, so the panel's appear animation starts over.
    Show(panel.Get(), false);
    Show(panel.Get(), true);
    if (GameObject* p = panel.Get())
        if (ClipPlayer* clips = p->GetComponent<ClipPlayer>()) {
            clips->Rewind();
            clips->Play();
        }
    return 0.0f;
}

float SettingsScreen::OnDisableScreen() {
    Show(panel.Get(), false);
    return 0.0f;
}

void SettingsScreen::ShowSwitches() {
    Show(VibroRow.Get(), HapticManager::HapticSupported);
    Show(VibroIcon.Get(), HapticManager::VibroEnabled());
    Show(SoundIcon.Get(), HapticManager::SoundEnabled());
}

void SettingsScreen::OpenPrivacySettings() {
    Sdk::Get().HideCrossPromo();
    // The callback captures nothing, so it can bring cross promotion back even if this screen has
    // been destroyed meanwhile.
    Sdk::Get().ShowPrivacySettings([] { Sdk::Get().ShowCrossPromo(); });
}

}  // namespace holdrun
