#pragma once
// A bot's skill: one row of the skill table (content/bots/bot_levels.json), found by its level.
// Every row is checked once, when the table is made, so a bot never meets a value that would
// freeze it: what is out of range is named and clamped.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bots/BotEnums.h"

namespace holdrun {

// A value drawn from [MinOffset, MaxOffset] while the distance to the player (positive: the bot is
// ahead) lies in [MinDistance, MaxDistance].
struct BotDistanceRange {
    float MinDistance = 0.0f;
    float MaxDistance = 0.0f;
    float MinOffset = 0.0f;
    float MaxOffset = 0.0f;
};

struct BotAlternativeDifficulty {
    float MinDistanceToPlayer = 0.0f;
    float MaxDistanceToPlayer = 0.0f;
    EBotDifficultyLevel DifficultyLevel = EBotDifficultyLevel::Undefined;
};

struct BotLevelSettings {
    EBotDifficultyLevel Level = EBotDifficultyLevel::Undefined;
    bool UseHardObstacleSettings = false;
    float MinExtraWaitInSafeZone = 0.0f;  // seconds
    float MaxExtraWaitInSafeZone = 0.0f;
    float ObstacleTimingErrorProbability = 0.0f;
    float ObstacleTimingError = 0.0f;  // a share of the obstacle's cycle, either way
    float SafeZonePositionErrorProbability = 0.0f;
    float SafeZonePositioningErrorMin = 0.0f;  // metres
    float SafeZonePositioningErrorMax = 0.0f;
    int IgnoreOrderedObstacleCount = 0;
    int IgnoreRandomObstacleCount = 0;  // the runner's own ObstacleSkipCount is used instead
    int FailRandomObstacle = 0;
    bool CanRunIfObstacleClosed = false;
    bool UseObstacleCutStatus = false;
    float JumpErrorProbability = 0.0f;
    int MinJumpFailsOnLevel = 0;
    bool IgnorePerfectChase = false;
    bool UseVariableDifficulty = false;
    std::vector<BotAlternativeDifficulty> AlternativeDifficulty;
    bool UseDistanceDependentDelays = false;
    std::vector<BotDistanceRange> DistanceDelays;  // seconds
    bool UseDistanceDependentPositionErrors = false;
    std::vector<BotDistanceRange> PositionErrors;  // metres
    bool UseDistanceDependentTimingErrors = false;
    std::vector<BotDistanceRange> TimingErrors;  // seconds
    bool ChaseByDistanceThreshold = false;
    float DistanceToStartChase = 0.0f;
    bool ChasePlayerIfHeFinishedObstacle = false;
    bool ChaseIgnoringTimers = false;
    bool EnableRandomStop = false;
    bool AllowStopInsideObstacle = false;
    float RandomStopCheckInterval = 3.0f;
    float RandomStopProbability = 0.5f;
    float RandomStopDurationMin = 0.5f;
    float RandomStopDurationMax = 2.0f;
};

// Reports a problem of a row's field ("AlternativeDifficulty[1].DifficultyLevel" style names are
// given as the content file spells them).
using BotSettingsProblem = std::function<void(std::string_view field, std::string_view problem)>;

// Clamps every value of `s` that could stall or freeze a bot, naming each one.
void CheckBotLevelSettings(BotLevelSettings& s, const BotSettingsProblem& report);

// The rows a runner can use; shared by every runner of a race, so copying a runner copies none.
class BotLevelTable {
  public:
    // The rows, checked and clamped; each problem is one "[Bots]" line naming `source` and the row.
    static std::shared_ptr<const BotLevelTable> Make(std::vector<BotLevelSettings> rows,
                                                     std::string_view source);
    // The first row of `level`; null for Undefined or a level without a row.
    const BotLevelSettings* Find(EBotDifficultyLevel level) const;
    const std::vector<BotLevelSettings>& Rows() const { return rows; }

  private:
    std::vector<BotLevelSettings> rows;
};

// Reads the skill table; every problem, naming the file and the field, goes to `problems`. A row
// with problems is kept with its values clamped; an empty or unreadable row is left out.
std::vector<BotLevelSettings> ReadBotLevelTable(const std::filesystem::path& file,
                                                std::vector<std::string>& problems);

}  // namespace holdrun
