#pragma once
// The progression's tables, read from content/levels/progression.json: how the bot difficulty
// follows the player (its speeds, start, target win rate), the fixed bot pairs of the first wins,
// the pairs drawn by difficulty, and the boss levels.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "play/BossLevelsHelper.h"
#include "play/GameStatsManager.h"

namespace holdrun {

class DataNode;

struct ProgressionSettings {
    float difficultyIncreaseSpeed = 0.1f;
    float difficultyDecreaseSpeed = 0.2f;
    float startDifficulty = 0.7f;
    // A fraction of races won, like the win rate it is compared with.
    float targetWinrate = 0.65f;
    std::vector<BotDifficultySettings> sequence;
    std::vector<BotDifficultySettings> table;
    std::vector<LevelsToChange> bosses;

    // Names of the bots' skill levels as the tables write them; the index is the id the bots'
    // settings are keyed by. "" for an id that has no name.
    static std::string_view BotLevelName(int id);
    static int BotLevelCount();

    // Problems go to the reader; a bad row or record is left out, a bad number reads as its
    // default. `trackCount` is the length of the track list, for the boss track indexes.
    static ProgressionSettings Read(const DataNode& root, int trackCount, float maxDifficulty);
    // A file that cannot be read gives the defaults (no tables, no bosses).
    static ProgressionSettings Load(const std::filesystem::path& file, int trackCount, float maxDifficulty,
                                    std::vector<std::string>& problems);
};

}  // namespace holdrun
