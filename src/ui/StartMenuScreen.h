#pragma once
// The start screen over the waiting level: its panel shows until the race begins.
#include "platform/core/Component.h"
#include "ui/UIScreenBase.h"

namespace holdrun {

class StartMenuScreen final : public ComponentOf<StartMenuScreen, UIScreenBase> {
  public:
    Handle<GameObject> panel;

    void DescribeFields(FieldVisitor& v) override {
        UIScreenBase::DescribeFields(v);
        v.Reference("panel", panel);
    }

  protected:
    void OnInitializeInUIManager() override;
    float OnEnableScreen() override;
    float OnDisableScreen() override;
};

}  // namespace holdrun
