/*
 * Turns the parsed content of a settings file into bounded numbers for the upgrade tables. Loading
 * hands the parsed root to the reading step, which takes one field after another over the struct's
 * defaults and then compares the paired limits. A problem in one field does not stop the rest, so
 * a single pass can report several. They collect in the reader and are appended to the caller's
 * list at the end.
 */
#include "economy/UpgradeSettings.h"

#include "platform/data/DataReader.h"
#include "platform/data/SavedCount.h"

namespace holdrun {
namespace {

constexpr int kMaxCount = 1000;
constexpr int kMaxPrice = SavedCount::kMax;

// A field present and in range is taken; anything else is recorded and the default kept.
void ReadInt(const DataNode& root, const char* key, int min, int max, int& out) {
    if (!root.Has(key)) {
        root.Error(key,
                   "missing, expected an integer in " + std::to_string(min) + ".." + std::to_string(max));
        return;
    }
    // The current value of out goes in as the fallback, so it must hold the default before the
    // call.
    out = root.OptionalInt(key, out, min, max);
}

void ReadFloat(const DataNode& root, const char* key, float min, float max, float& out) {
    if (!root.Has(key)) {
        root.Error(key, "missing, expected a number");
        return;
    }
    out = root.OptionalFloat(key, out, min, max);
}

// Equal limits pass. A wrong order is only reported; both values stay as they were read.
void CheckOrder(const DataNode& root, const char* lowKey, float low, const char* highKey, float high) {
    if (low > high) root.Error(lowKey, std::string("is above ") + highKey);
}

}  // namespace

UpgradeSettings UpgradeSettings::Read(const DataNode& root) {
    UpgradeSettings s;
    if (!root.IsObject()) {
        root.Error("expected an object of upgrade settings");
        return s;
    }
    // A new setting needs its key here as well as a read below, or its presence in the file is
    // reported.
    root.RejectUnknownFields({"speedUpgradesCount", "minSpeedValue", "minSpeedHumanScale",
                              "maxSpeedHumanScale", "minSpeedPrice", "maxSpeedPrice", "reviveUpgradesCount",
                              "minReviveTimeValue", "maxReviveTimeValue", "minReviveTimePrice",
                              "maxReviveTimePrice", "maxSpeedLevel"});
    ReadInt(root, "speedUpgradesCount", 0, kMaxCount, s.speedUpgradesCount);
    ReadFloat(root, "minSpeedValue", 0.1f, 1.25f, s.minSpeedValue);
    ReadFloat(root, "minSpeedHumanScale", 0.0f, 1000.0f, s.minSpeedHumanScale);
    ReadFloat(root, "maxSpeedHumanScale", 0.0f, 1000.0f, s.maxSpeedHumanScale);
    ReadInt(root, "minSpeedPrice", 0, kMaxPrice, s.minSpeedPrice);
    ReadInt(root, "maxSpeedPrice", 0, kMaxPrice, s.maxSpeedPrice);
    ReadInt(root, "reviveUpgradesCount", 0, kMaxCount, s.reviveUpgradesCount);
    ReadFloat(root, "minReviveTimeValue", 0.1f, 60.0f, s.minReviveTimeValue);
    ReadFloat(root, "maxReviveTimeValue", 0.1f, 60.0f, s.maxReviveTimeValue);
    ReadInt(root, "minReviveTimePrice", 0, kMaxPrice, s.minReviveTimePrice);
    ReadInt(root, "maxReviveTimePrice", 0, kMaxPrice, s.maxReviveTimePrice);
    ReadInt(root, "maxSpeedLevel", 1, 100000, s.maxSpeedLevel);
    // The order checks compare what ended up in s, defaults included: a minSpeedPrice of 600
    // beside a missing maxSpeedPrice is checked against 500 and reported too.
    CheckOrder(root, "minSpeedHumanScale", s.minSpeedHumanScale, "maxSpeedHumanScale", s.maxSpeedHumanScale);
    CheckOrder(root, "minSpeedPrice", float(s.minSpeedPrice), "maxSpeedPrice", float(s.maxSpeedPrice));
    CheckOrder(root, "minReviveTimeValue", s.minReviveTimeValue, "maxReviveTimeValue", s.maxReviveTimeValue);
    CheckOrder(root, "minReviveTimePrice", float(s.minReviveTimePrice), "maxReviveTimePrice",
               float(s.maxReviveTimePrice));
    return s;
}

UpgradeSettings UpgradeSettings::Load(const std::filesystem::path& file, std::vector<std::string>& problems) {
    DataReader reader;
    UpgradeSettings s;
    if (reader.Load(file)) s = Read(reader.Root());
    problems.insert(problems.end(), reader.Errors().begin(), reader.Errors().end());
    return s;
}

}  // namespace holdrun
