/*
 * Applies the record of a track index to the running level, the saved skins or a map card. One
 * instance outlives scene changes and is reached through the static handle. SetBossLevel may
 * replace an entry of the GameManager's track list, so it has to run before the track is built
 * from that list.
 */
#include "play/BossLevelsHelper.h"

#include "platform/core/Engine.h"
#include "platform/data/Preferences.h"
#include "play/GameManager.h"
#include "play/SavedKeys.h"

namespace holdrun {

void BossLevelsHelper::Awake() {
    // A second instance removes its own object and leaves the handle on the first, which keeps its
    // records.
    if (bossLevelsHelper && bossLevelsHelper.Get() != this) {
        Engine::Get().Destroy(gameObject());
        return;
    }
    bossLevelsHelper = this;
    SetEnabled(false);
    Engine::Get().DontDestroyOnLoad(gameObject());
}

const LevelsToChange* BossLevelsHelper::FindRecord(int levelIndex) const {
    for (const LevelsToChange& record : levelsToChange)
        if (record.levelIndex == levelIndex) return &record;
    return nullptr;
}

void BossLevelsHelper::SetBossLevel(GameManager& gameManager, int localCycledLevel, int trueLevel) {
    const LevelsToChange* record = FindRecord(localCycledLevel);
    if (!record) return;
    // Only the first meeting in the first pass is the boss level; a replay or a drawn track is a duel.
    if (localCycledLevel == trueLevel) gameManager.bossLevel = true;
    gameManager.DeleteOneBot();
    // A negative level turns into a huge unsigned number here and so fails the bounds test below
    // as well.
    const size_t index = static_cast<size_t>(localCycledLevel);
    if (record->duelTrackTemplate && index < gameManager.trackParents.size())
        gameManager.trackParents[index] = record->duelTrackTemplate;
    gameManager.SetLeftBotSkin(record->skinNameToUnlock);
}

void BossLevelsHelper::UnlockSkin(int levelInt) {
    // Unlike FindRecord this does not stop at the first match: with two records for one level both
    // skins are unlocked and the later one is applied.
    for (const LevelsToChange& record : levelsToChange) {
        if (record.levelIndex != levelInt) continue;
        Preferences::SetInt(record.skinNameToUnlock, 1);
        Preferences::SetString(keys::AppliedSkin, record.skinNameToUnlock);
    }
}

bool BossLevelsHelper::ChangePolaroids(BossCard& card, int levelIndex) const {
    const LevelsToChange* record = FindRecord(levelIndex);
    if (!record) return false;
    card.sprite = record->sprite;
    card.spritePos = record->spritePos;
    card.spriteScale = record->spriteScale;
    return true;
}

}  // namespace holdrun
