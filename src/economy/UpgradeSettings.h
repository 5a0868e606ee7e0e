#pragma once
// The numbers the upgrade tables are generated from, read from content/economy/upgrades.json. The
// whole economy is tuned here by minimum, maximum and count; the manager builds the tables.
#include <filesystem>
#include <string>
#include <vector>

namespace holdrun {

class DataNode;

struct UpgradeSettings {
    int speedUpgradesCount = 10;  // speed levels above level 0
    float minSpeedValue = 1.0f;
    float minSpeedHumanScale = 10.0f;  // what the player is shown at level 0 and at the top
    float maxSpeedHumanScale = 12.5f;
    int minSpeedPrice = 50;
    int maxSpeedPrice = 500;

    int reviveUpgradesCount = 10;
    float minReviveTimeValue = 1.0f;  // seconds at the last level
    float maxReviveTimeValue = 3.0f;  // seconds at level 0
    int minReviveTimePrice = 50;
    int maxReviveTimePrice = 500;

    int maxSpeedLevel = 11;  // the level number at which the world speed reaches its top

    // Every field is required; problems go to the reader, and a bad field reads as its default.
    static UpgradeSettings Read(const DataNode& root);
    // The settings of `file`; its problems are added to `problems` as "<file>: <field>: <problem>".
    // A file that cannot be read gives the defaults.
    static UpgradeSettings Load(const std::filesystem::path& file, std::vector<std::string>& problems);
};

}  // namespace holdrun
