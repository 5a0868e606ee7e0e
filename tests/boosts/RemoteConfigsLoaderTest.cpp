/*
 * Tests how remote settings travel from a scripted service into config records: the check of each
 * field, files that yield no settings, and the time before the service has initialised. The
 * fixture gives each test its own folder, collects the log lines and resets the shared slots
 * before and after. Tests write a settings file, install a service that reads it, load, then
 * compare the records and the lines logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boosts/RemoteConfigsLoader.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"
#include "platform/sdk/ScriptedSdk.h"

using namespace holdrun;

namespace {

class RemoteConfigsLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Seed and test name make up the folder's name, so a rerun with the same seed meets its
        // old folder; that one is removed before a new one is created.
        dir = std::filesystem::temp_directory_path() /
              ("holdrun-remote-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Lines are copied because a string view owns no text. The sink captures this fixture, so
        // TearDown has to remove it.
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
        RemoteConfigsLoader::ResetToDefaults();
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        Sdk::Set(nullptr);
        RemoteConfigsLoader::ResetToDefaults();
        std::filesystem::remove_all(dir);
    }

    // A scripted service reading remote_settings.json with the given text, already initialised.
    ScriptedSdk& InstallWithFile(const std::string& text, float initDelay = 0.0f, bool initialise = true) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the service reads the file.
        std::ofstream(dir / "remote_settings.json") << text;
        auto sdk = std::make_unique<ScriptedSdk>(EScriptedAnswer::Succeed, initDelay);
        sdk->LoadRemoteSettingsFile(dir / "remote_settings.json");
        ScriptedSdk& ref = *sdk;
        Sdk::Set(std::move(sdk));
        // With no delay a zero step is enough to finish initialising; a caller passing false
        // leaves that to the engine's ticks.
        if (initialise) ref.Update(0.0f);
        return ref;
    }

    size_t LinesNaming(const std::string& text) const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            // Matches any part of a line, so the text asked for must not also sit inside another
            // field's name.
            return l.find(text) != std::string::npos;
        }));
    }

    std::filesystem::path dir;
    std::vector<std::string> lines;
};

// Good and bad fields sit side by side in one record, so a reader that dropped the whole record
// for one bad field would fail the test.
constexpr const char* kMixedFile = R"({
  "DebugConfig": {"logValue": "cohort B settings"},
  "FreezeConfig": {"UseFreeze": true, "FreezeTime": -2, "ButtonDelay": "3", "GameBeforeActivation": 4,
                   "ShowEveryXLevel": 3.0, "HideEveryXLevel": 2.5, "UseFS": 1},
  "RVMultiplierConfig": {"Multiplier": 150},
  "FasterGameEnd": {"EndSpeed": 0},
  "ReviveFullLevelConfig": {"IsOnMenuScreen": false, "IsOnLostScreen": true, "UseFS": true,
                            "DontShowBeforeGameCount": 3, "InjuredDurationDivider": 0.5},
  "InvincibilityConfig": {"IsEnabled": true, "Duration": 8},
  "EmojisConfig": [true],
  "FlightModeConfig": {"AdSeconds": -1, "PopUpText": "Offline!", "AllowedGames": 2}
})";

}  // namespace

TEST_F(RemoteConfigsLoaderTest, EachFieldIsCheckedOnItsOwnAndABadOneKeepsItsDefault) {
    InstallWithFile(kMixedFile);
    RemoteConfigsLoader::LoadFromSdk();

    EXPECT_EQ(RemoteConfigsLoader::Get<DebugConfig>().logValue, "cohort B settings");

    const FreezeConfig& freeze = RemoteConfigsLoader::Get<FreezeConfig>();
    EXPECT_TRUE(freeze.UseFreeze);
    EXPECT_EQ(freeze.GameBeforeActivation, 4);
    EXPECT_EQ(freeze.ShowEveryXLevel, 3) << "3.0 is a whole number";
    EXPECT_EQ(freeze.HideEveryXLevel, 0) << "2.5 is not";
    EXPECT_FLOAT_EQ(freeze.FreezeTime, 5.0f) << "a negative time";
    EXPECT_FLOAT_EQ(freeze.ButtonDelay, 1.0f) << "text where a number belongs";
    EXPECT_FALSE(freeze.UseFS) << "1 is not a bool";
    EXPECT_FLOAT_EQ(freeze.DistanceFromFirst, 0.0f) << "missing";

    EXPECT_EQ(RemoteConfigsLoader::Get<RVMultiplierConfig>().Multiplier, 5) << "above 100";
    EXPECT_FLOAT_EQ(RemoteConfigsLoader::Get<FasterGameEnd>().EndSpeed, 1.0f) << "0 would stop the race";

    const ReviveFullLevelConfig& full = RemoteConfigsLoader::Get<ReviveFullLevelConfig>();
    // One of the two placements is enough: the menu flag is false and the lost-screen flag true.
    EXPECT_TRUE(full.IsEnabled());
    EXPECT_TRUE(full.UseFS);
    EXPECT_EQ(full.DontShowBeforeGameCount, 3);
    EXPECT_FLOAT_EQ(full.InjuredDurationDivider, 0.5f)
        << "in range; the floor of 1 is applied where it is used";

    const InvincibilityConfig& inv = RemoteConfigsLoader::Get<InvincibilityConfig>();
    EXPECT_TRUE(inv.IsEnabled);
    EXPECT_FLOAT_EQ(inv.Duration, 8.0f);
    EXPECT_EQ(inv.NumberFreeTry, 1);
    EXPECT_EQ(inv.DontShowBeforeGameCount, 2);

    EXPECT_FALSE(RemoteConfigsLoader::Get<EmojisConfig>().IsEnabled) << "a record that is not an object";
    EXPECT_FALSE(RemoteConfigsLoader::Get<ReviveConfig>().IsEnabled) << "a record that is not there";
    EXPECT_EQ(RemoteConfigsLoader::Get<ReviveConfig>().DontShowBeforeGameCount, 2);
    // This absent record defaults to enabled while ReviveConfig defaults to disabled, so a blanket
    // false for missing records would fail here.
    EXPECT_TRUE(RemoteConfigsLoader::Get<FSAtEndConfig>().IsEnabled);

    const FlightModeConfig flight = RemoteConfigsLoader::ReadRemote<FlightModeConfig>();
    EXPECT_EQ(flight.AdSeconds, 5);
    EXPECT_EQ(flight.AllowedGames, 2);
    EXPECT_EQ(flight.PopUpText, "Offline!");
    EXPECT_TRUE(flight.UsePopUp);

    // One line per field kept at its default, each naming it.
    for (const char* field :
         {"FreezeConfig.FreezeTime", "FreezeConfig.ButtonDelay", "FreezeConfig.HideEveryXLevel",
          "FreezeConfig.UseFS", "FreezeConfig.DistanceFromFirst", "RVMultiplierConfig.Multiplier",
          "FasterGameEnd.EndSpeed", "InvincibilityConfig.NumberFreeTry", "FlightModeConfig.AdSeconds"})
        EXPECT_EQ(LinesNaming(field), 1u) << field;
    EXPECT_EQ(LinesNaming("FreezeConfig.GameBeforeActivation"), 0u);
    // The search text does not occur in ReviveFullLevelConfig, so lines about that record are not
    // counted.
    EXPECT_EQ(LinesNaming("ReviveConfig"), 1u) << "a missing record is one line, not one per field";
    for (const std::string& l : lines) {
        if (l.find("Config") != std::string::npos || l.find("FasterGameEnd") != std::string::npos) {
            // Searching backwards from position 0 can match only at 0, which makes this a
            // starts-with test.
            EXPECT_EQ(l.rfind("[Remote Settings] ", 0), 0u) << l;
        }
    }
}

TEST_F(RemoteConfigsLoaderTest, AFileThatIsNotJsonGivesEveryDefault) {
    const std::string good = R"({"FreezeConfig": {"UseFreeze": true})";
    const std::string texts[] = {
        "{\"FreezeConfig\": {\"UseFreeze\": tru", "[1, 2, 3]", "",
        // Past the reader's limits: deeper than any record, larger than any settings file.
        good.substr(0, good.size() - 1) + ", \"x\": " + std::string(100, '[') + std::string(100, ']') + "}",
        good.substr(0, good.size() - 1) + ", \"x\": \"" + std::string(5 << 20, 'p') + "\"}"};
    for (const std::string& text : texts) {
        // Cleared before the install, so a complaint made while loading the file counts too and
        // none carries over from the previous text.
        lines.clear();
        InstallWithFile(text);
        RemoteConfigsLoader::LoadFromSdk();
        EXPECT_FALSE(RemoteConfigsLoader::Get<FreezeConfig>().UseFreeze) << text;
        EXPECT_EQ(RemoteConfigsLoader::Get<RVMultiplierConfig>().Multiplier, 5) << text;
        EXPECT_EQ(RemoteConfigsLoader::Get<DebugConfig>().logValue, "No Remote Settings") << text;
        EXPECT_GE(LinesNaming("remote_settings.json"), 1u) << text.substr(0, 200);
    }
    std::filesystem::create_directory(dir / "folder");
    // This service is never installed: the complaint has to come from loading the path itself.
    auto sdk = std::make_unique<ScriptedSdk>(EScriptedAnswer::Succeed);
    sdk->LoadRemoteSettingsFile(dir / "folder");  // a folder where the file belongs
    EXPECT_EQ(LinesNaming("is a folder, not a file"), 1u);
}

TEST_F(RemoteConfigsLoaderTest, SlotsHoldDefaultsUntilTheServiceHasInitialised) {
    Engine engine;
    InstallWithFile(R"({"RVMultiplierConfig": {"Multiplier": 8}, "cohort": "LevelSelection"})", 0.1f, false);

    GameObject* first = engine.CreateGameObject("RemoteConfigsLoader");
    first->AddComponent<RemoteConfigsLoader>();
    GameObject* second = engine.CreateGameObject("RemoteConfigsLoader copy");
    second->AddComponent<RemoteConfigsLoader>();

    // Only 0.05 of the 0.1 seconds of delay have passed, so both the slot and a direct read still
    // give 5 and not the file's 8.
    engine.Tick(0.05f);
    EXPECT_EQ(RemoteConfigsLoader::Get<RVMultiplierConfig>().Multiplier, 5);
    EXPECT_EQ(RemoteConfigsLoader::ReadRemote<RVMultiplierConfig>().Multiplier, 5);
    EXPECT_EQ(Sdk::Get().CohortName(), std::nullopt);
    // Brings the total to 0.25 seconds, well past 0.1, so rounding in the sum cannot matter.
    for (int i = 0; i < 4; ++i) engine.Tick(0.05f);
    EXPECT_EQ(RemoteConfigsLoader::Get<RVMultiplierConfig>().Multiplier, 8);
    EXPECT_EQ(Sdk::Get().CohortName(), "LevelSelection");
    EXPECT_EQ(RemoteConfigsLoader::_instance.Get(), first->GetComponent<RemoteConfigsLoader>());
    EXPECT_EQ(engine.Find("RemoteConfigsLoader copy"), nullptr) << "a second loader removes its own object";

    // A loader made after the service finished still gets the remote values.
    engine.Destroy(first);
    // The first loader has to be gone by now, or the late one would be a copy and remove itself.
    engine.Tick(0.05f);
    // Wipes the 8 loaded earlier; the last check can then pass only if the new loader reads it
    // again, which has to happen without a further tick.
    RemoteConfigsLoader::ResetToDefaults();
    engine.CreateGameObject("late")->AddComponent<RemoteConfigsLoader>();
    EXPECT_EQ(RemoteConfigsLoader::Get<RVMultiplierConfig>().Multiplier, 8);
}
