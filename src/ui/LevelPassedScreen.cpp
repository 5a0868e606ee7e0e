/*
 * Runs the win screen in either of two layouts through a single set of handles, widgets. On the
 * first enable a remote setting can replace those handles one by one with the ones in AB_widgets,
 * so wiring, showing and label writing need not know which layout is in use. The multiplier label
 * is written at set-up and again after that step, because the text object it belongs to may have
 * changed.
 */
#include "ui/LevelPassedScreen.h"

#include "boosts/RemoteConfigsLoader.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/data/Log.h"
#include "platform/sdk/Sdk.h"
#include "ui/UIEventHandler.h"
#include "ui/UIManager.h"

namespace holdrun {
namespace {

// The second layout's widget, or the first one's where the second has none.
template <class T>
void Take(Handle<T>& inUse, const Handle<T>& second, const char* name) {
    // An empty second handle leaves inUse alone, so a layout that lacks a widget still has a
    // usable handle from the first one.
    if (second) {
        inUse = second;
        return;
    }
    // The widget's name is part of the key, so each missing widget gets its own single warning.
    Log::Once(ELogLevel::Warning, std::string("LevelPassedScreen AB_") + name, "UI Screen",
              std::string("the second win layout has no AB_") + name + "; the first one's is kept");
}

}  // namespace

void LevelPassedScreen::Widgets::Describe(FieldVisitor& v, const char* prefix) {
    // The prefix keeps the two sets apart in one visitor: the same member is visited as
    // "cameraPanel" for the first and "AB_cameraPanel" for the second.
    const std::string p(prefix);
    v.Reference(p + "cameraPanel", cameraPanel);
    v.Reference(p + "canvasCamera", canvasCamera);
    v.Reference(p + "ScreenPanelButton", ScreenPanelButton);
    v.Reference(p + "RestartButton", RestartButton);
    v.Reference(p + "HomeButton_Left", HomeButton_Left);
    v.Reference(p + "HomeButton_Right", HomeButton_Right);
    v.Reference(p + "NextButton", NextButton);
    v.Reference(p + "ShopButton", ShopButton);
    v.Reference(p + "EarningsPanelGO", EarningsPanelGO);
    v.Reference(p + "EarnedGemsText", EarnedGemsText);
    v.Reference(p + "DoubleEarningsButton", DoubleEarningsButton);
    v.Reference(p + "DoubleEarningsText", DoubleEarningsText);
}

void LevelPassedScreen::DescribeFields(FieldVisitor& v) {
    UIScreenBase::DescribeFields(v);
    widgets.Describe(v, "");
    AB_widgets.Describe(v, "AB_");
    v.Reference("background", background);
    v.State("secondLayoutB", secondLayoutB);
}

std::string LevelPassedScreen::MultiplierLabel(int multiplier) {
    // The number shown is what Effective returns, not the raw setting, so a result of 3 reads
    // "X3".
    return "X" + std::to_string(RVMultiplierConfig{multiplier}.Effective());
}

// ---------------------------------------------------------------- set-up

void LevelPassedScreen::OnInitializeInUIManager() {
    UIManager::LevelPassed = this;
    WriteMultiplierLabel();
}

void LevelPassedScreen::OnFirstEnable() {
    // The flag makes the swap happen once. On a second run widgets.cameraPanel would already be
    // the second layout's panel, and the code below would hide it.
    if (RemoteConfigsLoader::Get<NewEndScreenConfig>().IsEnabled && !secondLayoutB) {
        secondLayoutB = true;
        // The first layout is put away whole, so its buttons cannot be pressed behind the second.
        Show(widgets.cameraPanel.Get(), false);
        // These copies have to follow the hiding above, since afterwards widgets.cameraPanel no
        // longer leads to the first panel.
        Take(widgets.cameraPanel, AB_widgets.cameraPanel, "cameraPanel");
        Take(widgets.canvasCamera, AB_widgets.canvasCamera, "canvasCamera");
        Take(widgets.ScreenPanelButton, AB_widgets.ScreenPanelButton, "ScreenPanelButton");
        Take(widgets.RestartButton, AB_widgets.RestartButton, "RestartButton");
        Take(widgets.HomeButton_Left, AB_widgets.HomeButton_Left, "HomeButton_Left");
        Take(widgets.HomeButton_Right, AB_widgets.HomeButton_Right, "HomeButton_Right");
        Take(widgets.NextButton, AB_widgets.NextButton, "NextButton");
        Take(widgets.ShopButton, AB_widgets.ShopButton, "ShopButton");
        Take(widgets.EarningsPanelGO, AB_widgets.EarningsPanelGO, "EarningsPanelGO");
        Take(widgets.EarnedGemsText, AB_widgets.EarnedGemsText, "EarnedGemsText");
        Take(widgets.DoubleEarningsButton, AB_widgets.DoubleEarningsButton, "DoubleEarningsButton");
        Take(widgets.DoubleEarningsText, AB_widgets.DoubleEarningsText, "DoubleEarningsText");
    }
    // Runs whether or not the layout changed, so the label in use shows the current remote
    // multiplier.
    WriteMultiplierLabel();
}

void LevelPassedScreen::OnInitializeScreen() {
    // Actions go to whatever widgets holds at this moment, so the second layout's buttons are
    // wired only if OnFirstEnable has already swapped them in.
    const auto next = UIEventHandler::To(&UIEventHandler::OnNextClicked);
    SetClickAction(widgets.ScreenPanelButton.Get(), next);
    SetClickAction(widgets.NextButton.Get(), next);
    SetClickAction(widgets.RestartButton.Get(), UIEventHandler::To(&UIEventHandler::OnWinRestartClicked));
    // Both home buttons share one action, so either position in the layout leads to the same
    // handler.
    const auto home = UIEventHandler::To(&UIEventHandler::OnWinHomeClicked);
    SetClickAction(widgets.HomeButton_Left.Get(), home);
    SetClickAction(widgets.HomeButton_Right.Get(), home);
    SetClickAction(widgets.ShopButton.Get(), UIEventHandler::To(&UIEventHandler::OnShopClicked));
    SetClickAction(widgets.DoubleEarningsButton.Get(),
                   UIEventHandler::To(&UIEventHandler::OnDoubleEarningsClicked));
}

// ---------------------------------------------------------------- showing

float LevelPassedScreen::OnEnableScreen() {
    if (RemoteConfigsLoader::Get<FSAtEndConfig>().IsEnabled) Sdk::Get().ShowInterstitial("fs_level_win");
    // After a swap these are the second layout's objects, or the first one's where the second has
    // none, which also brings back a first panel that was hidden and then kept.
    Show(widgets.cameraPanel.Get(), true);
    Show(widgets.canvasCamera.Get(), true);
    if (GameObject* panel = widgets.cameraPanel.Get())
        if (ClipPlayer* clips = panel->GetComponent<ClipPlayer>()) clips->Play();
    return 0.0f;
}

// ---------------------------------------------------------------- helpers

void LevelPassedScreen::WriteMultiplierLabel() {
    // A layout without this text is left alone; the multiplier is read afresh on each call.
    if (Text* label = widgets.DoubleEarningsText.Get())
        label->text = MultiplierLabel(RemoteConfigsLoader::Get<RVMultiplierConfig>().Multiplier);
}

}  // namespace holdrun
