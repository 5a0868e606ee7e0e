#pragma once
// Which track indexes are boss duels, and the skins they award. Kept across scenes.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace holdrun {

class GameManager;

struct LevelsToChange {
    std::string levelName;
    int levelIndex = 0;
    std::string skinNameToUnlock;
};

class BossLevelsHelper final : public ComponentOf<BossLevelsHelper> {
  public:
    static inline Handle<BossLevelsHelper> bossLevelsHelper;
    std::vector<LevelsToChange> levelsToChange;

    void Awake() override;
    void SetBossLevel(GameManager& gameManager, int localCycledLevel, int trueLevel);
    void UnlockSkin(int levelInt);
};

}  // namespace holdrun
