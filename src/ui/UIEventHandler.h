#pragma once
// Where the screens' buttons go: one operation per button, forwarding to the level controller or
// the upgrades, so the screens never hold the level controller themselves. A press after the
// level controller is gone does nothing.
#include <functional>

#include "platform/core/Component.h"

namespace holdrun {

class UIEventHandler final : public ComponentOf<UIEventHandler> {
  public:
    static inline Handle<UIEventHandler> Instance;

    void Awake() override { Instance = this; }

    // A click action that runs `operation` on the handler of the moment.
    static std::function<void()> To(void (UIEventHandler::*operation)()) {
        return [operation] {
            if (UIEventHandler* h = Instance.Get()) (h->*operation)();
        };
    }

    // In-game screen.
    void OnInGameRestartClicked();
    void OnHomeClicked();
    void OnReviveTimeUpgradeClicked();
    void OnSpeedUpgradeClicked();
    // Win screen.
    void OnNextClicked();
    void OnWinRestartClicked();
    void OnWinHomeClicked();
    void OnShopClicked();
    void OnDoubleEarningsClicked();
    // Loss screen.
    void OnLoseRestartClicked();
    void OnLoseHomeClicked();
};

}  // namespace holdrun
