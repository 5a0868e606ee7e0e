#pragma once
// The win screen: the level's earnings with the gem multiplier offer, next, restart, shop and home.
// It carries a second layout (the AB_ widgets); when the remote setting asks for it, that layout
// replaces the first before anything fills or wires the screen.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIScreenBase.h"

namespace holdrun {

class LevelPassedScreen final : public ComponentOf<LevelPassedScreen, UIScreenBase> {
  public:
    // One layout of the screen.
    struct Widgets {
        Handle<GameObject> cameraPanel;
        Handle<GameObject> canvasCamera;
        Handle<Button> ScreenPanelButton;
        Handle<Button> RestartButton;
        Handle<Button> HomeButton_Left;
        Handle<Button> HomeButton_Right;
        Handle<Button> NextButton;
        Handle<Button> ShopButton;
        Handle<GameObject> EarningsPanelGO;
        Handle<Text> EarnedGemsText;
        Handle<Button> DoubleEarningsButton;
        Handle<Text> DoubleEarningsText;

        void Describe(FieldVisitor& v, const char* prefix);
    };

    // ---- settings ----
    Widgets widgets;     // in use; the first layout until the second replaces it
    Widgets AB_widgets;  // the second layout
    Handle<Image> background;

    // The multiplier button's label for a remote setting: "X5", and "X2" below 3.
    static std::string MultiplierLabel(int multiplier);
    bool usesSecondLayout() const { return secondLayoutB; }

    void DescribeFields(FieldVisitor& v) override;

  protected:
    void OnInitializeInUIManager() override;
    void OnFirstEnable() override;
    void OnInitializeScreen() override;
    float OnEnableScreen() override;

  private:
    void WriteMultiplierLabel();
    bool secondLayoutB = false;
};

}  // namespace holdrun
