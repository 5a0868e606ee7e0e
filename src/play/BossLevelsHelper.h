#pragma once
// Which track indexes are boss duels, and the skins they award. Kept across scenes.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class GameManager;

struct LevelsToChange {
    std::string levelName;
    int levelIndex = 0;  // the track index, also the level number in the first pass
    std::string sprite;  // the level map's boss card picture
    glm::vec2 spritePos{0.0f};
    glm::vec2 spriteScale{1.0f};
    std::string duelTrack;                 // the track file played in place of the index's own
    Handle<GameObject> duelTrackTemplate;  // made from it by each game scene
    std::string skinNameToUnlock;
};

// What the level map draws on a boss card.
struct BossCard {
    std::string sprite;
    glm::vec2 spritePos{0.0f};
    glm::vec2 spriteScale{1.0f};
};

class BossLevelsHelper final : public ComponentOf<BossLevelsHelper> {
  public:
    static inline Handle<BossLevelsHelper> bossLevelsHelper;
    std::vector<LevelsToChange> levelsToChange;

    void Awake() override;
    void SetBossLevel(GameManager& gameManager, int localCycledLevel, int trueLevel);
    void UnlockSkin(int levelInt);
    // The first record of `levelIndex`, or null: an ordinary level.
    const LevelsToChange* FindRecord(int levelIndex) const;
    // Fills `card` from the record of `levelIndex`; false when the level is no boss level.
    bool ChangePolaroids(BossCard& card, int levelIndex) const;
};

}  // namespace holdrun
