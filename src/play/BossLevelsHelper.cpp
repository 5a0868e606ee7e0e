#include "play/BossLevelsHelper.h"

#include "platform/core/Engine.h"
#include "platform/data/Preferences.h"
#include "play/GameManager.h"
#include "play/SavedKeys.h"

namespace holdrun {

void BossLevelsHelper::Awake() {
    if (bossLevelsHelper && bossLevelsHelper.Get() != this) {
        Engine::Get().Destroy(gameObject());
        return;
    }
    bossLevelsHelper = this;
    SetEnabled(false);
    Engine::Get().DontDestroyOnLoad(gameObject());
}

void BossLevelsHelper::SetBossLevel(GameManager& gameManager, int localCycledLevel, int trueLevel) {
    for (const LevelsToChange& record : levelsToChange) {
        if (record.levelIndex != localCycledLevel) continue;
        if (localCycledLevel == trueLevel) gameManager.bossLevel = true;
        gameManager.DeleteOneBot();
        gameManager.SetLeftBotSkin(record.skinNameToUnlock);
        return;
    }
}

void BossLevelsHelper::UnlockSkin(int levelInt) {
    for (const LevelsToChange& record : levelsToChange) {
        if (record.levelIndex != levelInt) continue;
        Preferences::SetInt(record.skinNameToUnlock, 1);
        Preferences::SetString(keys::AppliedSkin, record.skinNameToUnlock);
    }
}

}  // namespace holdrun
