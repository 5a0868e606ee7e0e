#pragma once
// The bot enumerations. The difficulty tables store the integer values of EBotDifficultyLevel, so
// these never change. The bot side, EBotType, lives with the obstacles (track/ObstacleEnums.h).
#include <string_view>

namespace holdrun {

// Where a bot is in its approach to the obstacle ahead.
enum class EBotState : int {
    RunningToObstacle = 0,
    InStartSafeZone = 1,
    RunningThroughObstacle = 2,
    InEndSafeZone = 3,
    RunningToFinish = 4
};

// The key of a bot skill row. Only Undefined (no row) and NonStop (always runs) behave on their own.
enum class EBotDifficultyLevel : int {
    Undefined = 0,
    Perfect = 1,
    AlmostPerfect = 2,
    Normal = 3,
    NotNormal = 4,
    Stupid = 5,
    Idiot = 6,
    NonStop = 7,
    Level0 = 8,
    Level1 = 9,
    Level2 = 10,
    Level3 = 11,
    Level4 = 12,
    Level5 = 13,
    Level6 = 14,
    Level7 = 15,
    Level8 = 16,
    Level9 = 17,
    Level10 = 18,
    Level11 = 19,
    NevenWin = 20,
    TutorialBot = 21
};

inline constexpr int kBotDifficultyLevelCount = 22;

// The names content files use, indexed by the integer value.
inline constexpr std::string_view kBotDifficultyLevelNames[kBotDifficultyLevelCount] = {
    "Undefined", "Perfect", "AlmostPerfect", "Normal",  "NotNormal", "Stupid",     "Idiot",  "NonStop",
    "Level0",    "Level1",  "Level2",        "Level3",  "Level4",    "Level5",     "Level6", "Level7",
    "Level8",    "Level9",  "Level10",       "Level11", "NevenWin",  "TutorialBot"};

inline std::string_view BotDifficultyLevelName(int level) {
    return level >= 0 && level < kBotDifficultyLevelCount ? kBotDifficultyLevelNames[level] : "unknown";
}

}  // namespace holdrun
