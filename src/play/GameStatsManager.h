#pragma once
// The player's win and loss counts and the bot difficulty that follows them.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace holdrun {

struct BotDifficultySettings {
    float MinWinrate = 0.0f;
    float MaxWinrate = 0.0f;
    int LeftBotSettings = 0;
    int RightBotSettings = 0;
};

class GameStatsManager final : public ComponentOf<GameStatsManager> {
  public:
    static constexpr std::string_view cDifficultyParamName = "botDifficulty";
    static constexpr std::string_view cSequentialDifficultyIndexParamName = "sequenialDifficultyIndex";
    static inline Handle<GameStatsManager> Instance;

    // Settings.
    float DifficultyIncreaseSpeed = 0.1f;
    float DifficultyDecreaseSpeed = 0.2f;
    float StartDifficulty = 0.7f;
    float maxDifficulty = 0.6f;
    // A fraction like the win rate it is compared with: at 65 the difficulty could never rise.
    float TargetWinrate = 0.65f;
    std::vector<BotDifficultySettings> DifficultySequence;
    std::vector<BotDifficultySettings> BotSettings;

    // State.
    int WinCountNum = 0;
    int LossCountNum = 0;
    float WinRate = 0.0f;

    void Awake() override { Instance = this; }

    int WinCount();
    void SetWinCount(int value);
    int LossCount();
    void SetLossCount(int value);
    int TotalGames() { return WinCount() + LossCount(); }
    float CalculateWinrate();
    // The stored difficulty; one that is not a number or lies outside 0 .. the larger of the start
    // and the ceiling reads (and is stored back) as the start difficulty, with one log line.
    float GetDifficulty();
    void SetDifficulty(float value);
    void InitializeDifficultyLevel(bool forced);
    void ChangeDifficulty(bool win);
    void ResetWinrateStats();
    // The rows of the bot table that hold difficulty `d` (min < d <= max).
    std::vector<const BotDifficultySettings*> RowsFor(float d) const;
};

}  // namespace holdrun
