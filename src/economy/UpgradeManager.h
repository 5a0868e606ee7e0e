#pragma once
// Speed and revive-time upgrades bought with gems. This holds what the race reads; the shop
// side of upgrades comes with the economy screens.
#include "platform/core/Component.h"

namespace holdrun {

class PersScript;

class UpgradeManager final : public ComponentOf<UpgradeManager> {
  public:
    static inline Handle<UpgradeManager> upgradeManager;

    // Settings.
    float thisWorldSpeed = 1.0f;
    float maxSpeedValue = 1.5f;
    float baseReviveTime = 3.0f;

    // State.
    int gemCount = 0;
    int speedLevel = 0;
    int reviveTimeLevel = 0;
    int level = 1;
    bool buttonTutorialHandShown = false;

    void Awake() override { upgradeManager = this; }
    void ForcedAwake(int levelNumber);
    void UpdateSpeedInfo(PersScript& runner, bool triggerEffect);
    void UpdateReviveTimeInfo(PersScript& runner, bool triggerEffect);
    void CheckSlowLevel() {}
    void CancelSlowLevel() {}
};

}  // namespace holdrun
