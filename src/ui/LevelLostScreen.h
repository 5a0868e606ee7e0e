#pragma once
// The loss screen: the place the player came, restart (the button, or a tap anywhere on the
// panel) and home.
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "ui/UIScreenBase.h"

namespace holdrun {

class LevelLostScreen final : public ComponentOf<LevelLostScreen, UIScreenBase> {
  public:
    // ---- settings ----
    Handle<GameObject> panel;
    Handle<EventTrigger> RestartPanel;
    Handle<Button> RestartButton;
    Handle<Button> HomeButton;
    Handle<GameObject> ButtonPanel;
    Handle<GameObject> TryAgainText;

    void DescribeFields(FieldVisitor& v) override;

  protected:
    void OnInitializeInUIManager() override;
    void OnInitializeScreen() override;
    float OnEnableScreen() override;
};

}  // namespace holdrun
