#pragma once
// The daily bonus presenter: animates the bonus text and can open the shop.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace holdrun {

class DailyBonusGame final : public ComponentOf<DailyBonusGame> {
  public:
    static constexpr int cShopScene = 2;

    // Settings.
    Handle<GameObject> dailyBonusGFX;
    Handle<Text> timeTextUI;
    Handle<Animator> textAnimation;
    std::string textAnimationState = "DailyBonusText";
    bool inReceiving = false;

    // Restarts the text animation, unless the bonus has been received.
    void ShowText();
    // For the caller to start: the shop opens after a second.
    Routine LoadShopDelayed();

    void DescribeFields(FieldVisitor& v) override;

  private:
    Routine ReplayTextAtEndOfFrame();
};

}  // namespace holdrun
