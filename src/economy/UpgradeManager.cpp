#include "economy/UpgradeManager.h"

#include "platform/data/Preferences.h"
#include "platform/data/SavedCount.h"
#include "play/SavedKeys.h"
#include "runner/PersScript.h"

namespace holdrun {

void UpgradeManager::ForcedAwake(int levelNumber) {
    upgradeManager = this;
    level = levelNumber;
    gemCount = SavedCount::Read(keys::GemsCount, 0);
    speedLevel = Preferences::GetInt(keys::SpeedUpgradeLevel, 0);
    reviveTimeLevel = Preferences::GetInt(keys::ReviveTimeLevel, 0);
}

void UpgradeManager::UpdateSpeedInfo(PersScript& runner, bool triggerEffect) {
    runner.SetNewSpeed(thisWorldSpeed, triggerEffect);
}

void UpgradeManager::UpdateReviveTimeInfo(PersScript& runner, bool triggerEffect) {
    runner.SetNewReviveTime(baseReviveTime, triggerEffect);
}

}  // namespace holdrun
