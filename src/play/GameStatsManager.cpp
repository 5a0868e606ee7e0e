/*
 * Keeps the win and loss counts and the bot difficulty in the stored preferences; the count
 * members only mirror the last value read or written. ChangeDifficulty moves the difficulty by the
 * current win rate, and RowsFor picks the bot table rows that match a difficulty. ChangeDifficulty
 * reads the counts without adding the game just played, so that game weighs in only if its count
 * was stored first.
 */
#include "play/GameStatsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/data/Log.h"
#include "platform/data/Math.h"
#include "platform/data/Preferences.h"
#include "platform/data/SavedCount.h"
#include "play/SavedKeys.h"

namespace holdrun {

int GameStatsManager::WinCount() {
    return WinCountNum = SavedCount::Read(keys::WinCount, 0);
}
void GameStatsManager::SetWinCount(int value) {
    Preferences::SetInt(keys::WinCount, value);
    WinCountNum = value;
}
int GameStatsManager::LossCount() {
    return LossCountNum = SavedCount::Read(keys::LossCount, 0);
}
void GameStatsManager::SetLossCount(int value) {
    Preferences::SetInt(keys::LossCount, value);
    LossCountNum = value;
}

float GameStatsManager::CalculateWinrate() {
    const int wins = WinCount();
    const int total = LossCount() + wins;
    // With no games counted the rate is 1, which also avoids dividing by zero; 3 wins and 1 loss
    // give 0.75.
    WinRate = total > 0 ? Clamp01(static_cast<float>(wins) / static_cast<float>(total)) : 1.0f;
    return WinRate;
}

float GameStatsManager::GetDifficulty() {
    const float d = Preferences::GetFloat(cDifficultyParamName, 0.0f);
    // The default start of 0.7 lies above the ceiling of 0.6, so testing against the ceiling alone
    // would reject a freshly written start value.
    const float top = std::max(StartDifficulty, maxDifficulty);
    if (std::isfinite(d) && d >= 0.0f && d <= top) return d;
    Log::Warning("Difficulty", "prefs: " + std::string(cDifficultyParamName) + ": " + std::to_string(d) +
                                   " is no difficulty in 0.." + std::to_string(top) + "; reads as " +
                                   std::to_string(StartDifficulty));
    SetDifficulty(StartDifficulty);
    return StartDifficulty;
}
void GameStatsManager::SetDifficulty(float value) {
    Preferences::SetFloat(cDifficultyParamName, value);
}

void GameStatsManager::InitializeDifficultyLevel(bool forced) {
    if (Preferences::HasKey(cDifficultyParamName) && !forced) return;
    SetDifficulty(StartDifficulty);
    Preferences::SetInt(cSequentialDifficultyIndexParamName, 0);
}

void GameStatsManager::ChangeDifficulty(bool win) {
    if (win) {
        Preferences::SetInt(cSequentialDifficultyIndexParamName,
                            SavedCount::Add(SavedCount::Read(cSequentialDifficultyIndexParamName, 0), 1));
    }
    InitializeDifficultyLevel(false);
    CalculateWinrate();
    float d = GetDifficulty();
    // A win at or below the target rate and a loss above it leave the difficulty alone. From 0.5,
    // a win at rate 0.75 gives 0.6, and a loss at rate 0.5 gives 0.3.
    if (win && WinRate > TargetWinrate) d += DifficultyIncreaseSpeed;
    if (!win && WinRate <= TargetWinrate) d -= DifficultyDecreaseSpeed;
    SetDifficulty(Clamp(d, 0.0f, maxDifficulty));
}

void GameStatsManager::ResetWinrateStats() {
    SetLossCount(0);
    SetWinCount(0);
    InitializeDifficultyLevel(true);
}

std::vector<const BotDifficultySettings*> GameStatsManager::RowsFor(float d) const {
    std::vector<const BotDifficultySettings*> rows;
    // The pointers lead into BotSettings, so they hold only until that vector changes.
    for (const BotDifficultySettings& b : BotSettings)
        if (b.MinWinrate < d && d <= b.MaxWinrate) rows.push_back(&b);
    return rows;
}

}  // namespace holdrun
