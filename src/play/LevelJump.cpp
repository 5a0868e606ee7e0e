#include "play/LevelJump.h"

#include <algorithm>

#include "platform/data/Preferences.h"
#include "play/BossLevelsHelper.h"
#include "play/InitialSceneScript.h"
#include "play/SavedKeys.h"

namespace holdrun {

int LevelJump::CycledIndexOf(int level, int trackCount) {
    const int maxCycled = trackCount - 1;
    if (maxCycled < 1) return 1;
    return (std::max(level, 1) - 1) % maxCycled + 1;
}

void LevelJump::StoreReached(int level, int trackCount, const std::vector<LevelsToChange>& bosses) {
    // A first launch writes its defaults, "Level" among them, when the loading scene starts: write
    // them now, so they do not put the level back.
    InitialSceneScript::ApplyFirstLaunchDefaults();
    level = std::max(level, 1);
    const int cycled = CycledIndexOf(level, trackCount);
    Preferences::SetInt(keys::Level, level);
    Preferences::SetInt(keys::TrueSavedLevel, level);
    Preferences::SetInt(keys::CycledLevel, cycled);
    Preferences::SetInt(keys::CycledSavedLevel, cycled);
    Preferences::SetInt(keys::LevelForAds, 0);
    Preferences::SetInt(keys::QuickStart, 0);
    // A boss level is one of the first pass, won when the level reached lies past it.
    for (const LevelsToChange& boss : bosses)
        if (boss.levelIndex < level && !boss.skinNameToUnlock.empty())
            Preferences::SetInt(boss.skinNameToUnlock, 1);
}

}  // namespace holdrun
