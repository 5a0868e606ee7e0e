/*
 * Checks upgrade tables, purchases and world speed, first as plain functions and then in a running
 * game scene. Scene tests patch a temporary copy of the content, write the store once the loading
 * scene is done, and restart so that the manager starts on those values. Purchases go through the
 * buttons or their handlers, and results are read back from the manager, the store, the runners
 * and captured log lines. Tests that loop over cases run TearDown and SetUp by hand, which
 * discards patched settings and the scripted SDK, so both are installed again before Enter.
 */
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "economy/UpgradeManager.h"
#include "platform/core/GameObject.h"
#include "platform/data/SavedCount.h"
#include "platform/sdk/ScriptedSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/RaceFixture.h"
#include "track/PlayersParentScript.h"

namespace holdrun::testing {
namespace {

namespace fs = std::filesystem;

// An unset handle reads as not shown instead of being dereferenced, so a false result means either
// a missing object or one hidden by itself or a parent.
bool Active(const Handle<GameObject>& go) {
    return go && go->activeInHierarchy();
}
bool Active(const Handle<Button>& b) {
    return b && b->gameObject()->activeInHierarchy();
}

// The game's content with its upgrade settings replaced, and a scene entered on a store that the
// loading scene's first-launch defaults have already been written to.
class UpgradeTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        Log::SetMinLevel(ELogLevel::Warning);
        lines.clear();
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
        content = fs::temp_directory_path() / ("holdrun-upgrades-" + std::to_string(::getpid()));
        // Leftovers from an earlier process with the same id would make the copy throw, because
        // fs::copy without an overwrite option treats an existing file as an error.
        fs::remove_all(content);
        fs::copy(ContentLibrary::DefaultDir(), content, fs::copy_options::recursive);
    }
    void TearDown() override {
        RaceFixture::TearDown();
        Sdk::Set(nullptr);
        Log::SetSink(nullptr);
        fs::remove_all(content);
    }

    // `changes` overrides fields of the shipped upgrade settings.
    void UseSettings(const nlohmann::json& changes) {
        nlohmann::json file;
        std::ifstream(content / "economy" / "upgrades.json") >> file;
        // Merges at the top level into the temporary copy, so two calls within one SetUp add up.
        file.update(changes);
        // The unnamed stream closes at the end of this statement, so the file is flushed before
        // Load reads it.
        std::ofstream(content / "economy" / "upgrades.json") << file.dump(2);
        ContentLibrary::Load(content);
    }

    ScriptedSdk& UseSdk(EScriptedAnswer answer) {
        auto sdk = std::make_unique<ScriptedSdk>(answer);
        // Taken before the move: ownership goes to Sdk, but the object stays at its address, so
        // the reference holds until TearDown clears the SDK.
        ScriptedSdk& ref = *sdk;
        Sdk::Set(std::move(sdk));
        return ref;
    }

    // Runs the loading scene, writes the store, restarts and enters a game scene. The returned
    // manager belongs to that scene, so fetch it again after a restart or TearDown. `more` runs
    // after the gem and hint writes and can override them.
    UpgradeManager& Enter(int gems, int hintShown = 1, const std::function<void()>& more = {},
                          SimPolicy policy = SimPolicy::Release) {
        Start(policy);
        while (sim->engine().activeSceneIndex() != 1) sim->Frame();
        Preferences::SetInt("GemsCount", gems);
        Preferences::SetInt("Button Tutorial Shown", hintShown);
        if (more) more();
        GameManager::gameManager->RestartForTrueGame();
        EnterGameScene();
        return *UpgradeManager::upgradeManager.Get();
    }

    // Frames with no finger on the screen, so the race waits on the start screen.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) sim->engine().Tick(SimRunner::kFrameStep);
    }

    int Lines(std::string_view text) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    fs::path content;
    std::vector<std::string> lines;
};

// ---------------------------------------------------------------- tables

TEST(UpgradeTablesTest, GeneratedFromMinimumMaximumAndCount) {
    // A count of 5 gives 6 values, one for level 0 and one per upgrade, with a step of (1.25 -
    // 1.0) / 5 = 0.05. The vectors compare with exact float equality, so the formula's rounding
    // matters.
    EXPECT_EQ(UpgradeManager::RisingValues(5, 1.0f, 1.25f),
              (std::vector<float>{1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f}));
    EXPECT_EQ(UpgradeManager::FallingValues(4, 1.0f, 3.0f),
              (std::vector<float>{3.0f, 2.5f, 2.0f, 1.5f, 1.0f}));
    // Prices have one entry per upgrade, so 5 entries span 4 steps of (500 - 100) / 4 = 100.
    EXPECT_EQ(UpgradeManager::Prices(5, 100, 500), (std::vector<int>{100, 200, 300, 400, 500}));
    // The step is 10 / 3, so the raw prices 10, 13.33, 16.67 and 20 lose their fractions.
    EXPECT_EQ(UpgradeManager::Prices(4, 10, 20), (std::vector<int>{10, 13, 16, 20}));  // floored
}

// For a count n of zero or more there are n + 1 values and n prices; a negative count gives empty
// tables. Counts 0 and 1 are the edge cases, since dividing the range by count or by count - 1
// would divide by zero.
TEST(UpgradeTablesTest, DegenerateCountsGiveFiniteTables) {
    struct Case {
        int count;
        size_t values, prices;
    } cases[] = {{-1, 0, 0}, {0, 1, 0}, {1, 2, 1}, {2, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (const auto& values : {UpgradeManager::RisingValues(c.count, 1.0f, 1.25f),
                                   UpgradeManager::FallingValues(c.count, 1.0f, 3.0f)}) {
            EXPECT_EQ(values.size(), c.values);
            for (float v : values) EXPECT_TRUE(std::isfinite(v));
        }
        const std::vector<int> prices = UpgradeManager::Prices(c.count, 100, 500);
        EXPECT_EQ(prices.size(), c.prices);
        if (c.count == 1) {
            EXPECT_EQ(prices[0], 100);
        }
    }
    EXPECT_EQ(UpgradeManager::Prices(3, 0, SavedCount::kMax).back(), SavedCount::kMax);
}

// Speed rises linearly from level 1: level 6 of 11 gives 1 + 0.25 * 5 / 10 = 1.125. Levels outside
// the range are held at its ends, and a maxSpeedLevel of 1 or 0, which leaves no steps to divide
// by, gives the top speed at once.
TEST(UpgradeTablesTest, WorldSpeedGrowsToItsTopAtTheMaximumLevel) {
    struct Case {
        int level, maxSpeedLevel;
        float speed;
    } cases[] = {{1, 11, 1.0f}, {6, 11, 1.125f}, {11, 11, 1.25f}, {40, 11, 1.25f}, {0, 11, 1.0f},
                 {1, 1, 1.25f}, {5, 1, 1.25f},   {1, 0, 1.25f},   {1, 2, 1.0f},    {2, 2, 1.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.maxSpeedLevel));
        EXPECT_FLOAT_EQ(UpgradeManager::WorldSpeedAt(c.level, c.maxSpeedLevel, 1.25f), c.speed);
    }
}

// ---------------------------------------------------------------- in a real scene

TEST_F(UpgradeTest, ThePartsExampleBuysLevelsOneToFourThenShowsMaxed) {
    UseSettings({{"speedUpgradesCount", 5}, {"minSpeedPrice", 100}, {"maxSpeedPrice", 500}});
    UpgradeManager& u = Enter(5000);
    EXPECT_EQ(u.speedValues.size(), 6u);
    EXPECT_FLOAT_EQ(u.speedValues.back(), 1.25f);
    EXPECT_EQ(u.speedPrices, (std::vector<int>{100, 200, 300, 400, 500}));
    // The price of the next level is entry level + 1: 200 at level 0, 500 at level 3. At level 4
    // that index is past the table, so four purchases reach the maxed state although six values
    // exist.
    EXPECT_EQ(u.speedPrice, 200) << "the first entry is never charged";
    EXPECT_EQ(u.speedCostText->text, "200");
    EXPECT_EQ(u.speedValueText->text, "10.0");
    EXPECT_TRUE(Active(u.speedGemsParent));
    EXPECT_FALSE(Active(u.speedMaxedParent));

    for (int bought = 1; bought <= 4; ++bought) {
        u.speedUpgradeButton->Click();
        // Thirty frames outlast the double-click guard; a click two frames later is still ignored,
        // as the double-click test shows.
        Frames(30);
        EXPECT_EQ(u.speedLevel, bought);
    }
    EXPECT_EQ(Preferences::GetInt("SpeeedUpgradeLevel"), 4);
    EXPECT_EQ(Preferences::GetInt("GemsCount"), 5000 - 200 - 300 - 400 - 500);
    EXPECT_EQ(u.gemsSpent, 1400);
    EXPECT_FLOAT_EQ(PersScript::playerPersScript->targetSpeedMultiplier, u.speedValues[4]);
    EXPECT_TRUE(Active(u.speedMaxedParent));
    EXPECT_FALSE(Active(u.speedGemsParent));
    EXPECT_FALSE(Active(u.speedAdsParent));
    EXPECT_FALSE(u.speedUpgradeButton->IsEnabled());

    u.OnSpeedUpgradeButtonClicked();  // the screens may call it whatever the button shows
    Frames(30);
    EXPECT_EQ(u.speedLevel, 4);
    EXPECT_EQ(Preferences::GetInt("GemsCount"), 3600);
}

// Levels are held to 0..count, so a stored 9 with count 5 becomes 5. That is the last index of the
// value table, one above the level 4 that purchases stop at.
TEST_F(UpgradeTest, AStoredLevelOutsideTheTableIsClampedOnceAndApplied) {
    UseSettings({{"speedUpgradesCount", 5}, {"reviveUpgradesCount", 4}});
    struct Case {
        const char* key;
        int stored, level;
        bool maxed;
    } cases[] = {{"SpeeedUpgradeLevel", 9, 5, true},
                 {"SpeeedUpgradeLevel", -3, 0, false},
                 {"ReviveTimeLevel", 7, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        TearDown();
        SetUp();
        UseSettings({{"speedUpgradesCount", 5}, {"reviveUpgradesCount", 4}});
        UpgradeManager& u = Enter(0, 1, [&] { Preferences::SetInt(c.key, c.stored); });
        const bool speed = std::string_view(c.key) == "SpeeedUpgradeLevel";
        EXPECT_EQ(speed ? u.speedLevel : u.reviveTimeLevel, c.level);
        EXPECT_EQ(Active(speed ? u.speedMaxedParent : u.reviveMaxedParent), c.maxed);
        const PersScript& player = *PersScript::playerPersScript;
        const size_t l = static_cast<size_t>(c.level);
        EXPECT_FLOAT_EQ(speed ? player.targetSpeedMultiplier : player.thisRegenerationTime,
                        speed ? u.speedValues[l] : u.reviveTimeValues[l]);
        EXPECT_EQ(Lines(std::string("\"") + c.key + "\" " + std::to_string(c.stored)), 1);
    }
}

TEST_F(UpgradeTest, BuyingWithGemsSpendsThePriceOnceForADoubleClick) {
    UpgradeManager& u = Enter(1000);
    const int price = u.revivePrice;
    // With a free upgrade, one and two purchases would leave the same gem count and the test would
    // prove nothing.
    ASSERT_GT(price, 0);
    u.reviveTimeUpgradeButton->Click();
    u.reviveTimeUpgradeButton->Click();
    Frames(2);
    u.reviveTimeUpgradeButton->Click();
    EXPECT_EQ(u.reviveTimeLevel, 1);
    EXPECT_EQ(Preferences::GetInt("ReviveTimeLevel"), 1);
    EXPECT_EQ(Preferences::GetInt("GemsCount"), 1000 - price);
    EXPECT_EQ(u.gemCount, 1000 - price);
    EXPECT_EQ(GameManager::gameManager->display.gemText, std::to_string(1000 - price));
    EXPECT_FLOAT_EQ(PersScript::playerPersScript->thisRegenerationTime, u.reviveTimeValues[1]);

    Frames(30);  // a later tap is a second purchase
    u.reviveTimeUpgradeButton->Click();
    EXPECT_EQ(u.reviveTimeLevel, 2);
}

TEST_F(UpgradeTest, AVideoPaysForAnUnaffordableUpgradeOnceAndIsUsedUpEvenWhenItFails) {
    for (EScriptedAnswer answer : {EScriptedAnswer::Succeed, EScriptedAnswer::Fail}) {
        const bool succeed = answer == EScriptedAnswer::Succeed;
        SCOPED_TRACE(succeed ? "succeed" : "fail");
        TearDown();
        SetUp();
        ScriptedSdk& sdk = UseSdk(answer);
        UpgradeManager& u = Enter(0);
        Frames(2);
        ASSERT_TRUE(u.rewardedVideosAreReady);
        EXPECT_TRUE(Active(u.speedAdsParent));
        EXPECT_FALSE(Active(u.speedGemsParent));
        EXPECT_TRUE(u.speedUpgradeButton->interactable);

        // The first click requests the video; until its answer arrives, further clicks on either
        // upgrade request nothing.
        u.speedUpgradeButton->Click();
        u.speedUpgradeButton->Click();
        u.reviveTimeUpgradeButton->Click();  // one video at a time
        EXPECT_EQ(std::count(sdk.requests.begin(), sdk.requests.end(), "rewarded:rv_UpgradeSpeed"), 1);
        EXPECT_EQ(sdk.requests.size(), 1u);
        Frames(5);
        EXPECT_FALSE(u.adsCalled);
        EXPECT_TRUE(u.speedAdWatched);
        EXPECT_EQ(u.speedLevel, succeed ? 1 : 0);
        EXPECT_EQ(Preferences::GetInt("GemsCount"), 0);
        // A completed purchase records the level it was made on, here level 1; the bot-slowing
        // test builds on this key.
        EXPECT_EQ(Preferences::GetInt("LastSlowLevel"), succeed ? 1 : 0);

        // Used up for this scene: the gem face, not pressable; the other upgrade still offers its own.
        EXPECT_TRUE(Active(u.speedGemsParent));
        EXPECT_FALSE(Active(u.speedAdsParent));
        EXPECT_FALSE(u.speedUpgradeButton->interactable);
        u.OnSpeedUpgradeButtonClicked();
        EXPECT_EQ(sdk.requests.size(), 1u);
        EXPECT_TRUE(Active(u.reviveAdsParent));
        u.reviveTimeUpgradeButton->Click();
        EXPECT_EQ(sdk.requests.back(), "rewarded:rv_UpgradeRevive");
    }
}

// A hint value of 0 stands for a store where the tutorial has not been shown. The buttons then
// stay hidden with no gems; with 1000 the button, the hint and its hand appear, and the first
// click ends the hint and stores 1.
TEST_F(UpgradeTest, AFreshInstallHidesTheButtonsUntilTheGemsCoverAPrice) {
    UpgradeManager& poor = Enter(0, 0);
    EXPECT_FALSE(Active(poor.speedUpgradeButton));
    EXPECT_FALSE(Active(poor.reviveTimeUpgradeButton));
    EXPECT_FALSE(Active(poor.buttonTutorialBack));

    TearDown();
    SetUp();
    UpgradeManager& rich = Enter(1000, 0);
    EXPECT_TRUE(Active(rich.speedUpgradeButton));
    EXPECT_TRUE(Active(rich.buttonTutorialBack));
    EXPECT_TRUE(rich.ButtonTutorialHandShowing());
    rich.speedUpgradeButton->Click();
    EXPECT_FALSE(Active(rich.buttonTutorialBack));
    EXPECT_EQ(Preferences::GetInt("Button Tutorial Shown"), 1);

    GameManager::gameManager->RestartScene();
    EnterGameScene();
    UpgradeManager& next = *UpgradeManager::upgradeManager.Get();
    EXPECT_FALSE(Active(next.buttonTutorialBack)) << "the hint is done for good";
    EXPECT_TRUE(Active(next.speedUpgradeButton));
}

// Level 31 with the top at 60 gives 1 + 0.25 * 30 / 59, about 1.127.
TEST_F(UpgradeTest, TheWorldSpeedOfTheLevelReachesTheBotsAndTheObstacles) {
    struct Case {
        int level;
        float speed;
    } cases[] = {{1, 1.0f}, {31, 1.0f + 0.25f * 30.0f / 59.0f}, {60, 1.25f}, {80, 1.25f}};  // top at 60
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        Enter(0, 1, [&] { Preferences::SetInt("Level", c.level); });
        EXPECT_FLOAT_EQ(UpgradeManager::WorldSpeed(), c.speed);
        for (const RunnerRef& r : GameManager::gameManager->persScripts)
            if (r && r->PlayAsBot) {
                // A bot draws between 0.9 and 1.1 of the world speed, capped at 1.25: at level 60
                // that is 1.125 to 1.25 instead of 1.375. The 1e-5 absorbs float rounding.
                EXPECT_GE(r->targetSpeedMultiplier, c.speed * 0.9f - 1e-5f);
                EXPECT_LE(r->targetSpeedMultiplier, std::min(c.speed * 1.1f, 1.25f) + 1e-5f);
            }
    }
}

TEST_F(UpgradeTest, BotsSlowOnARetryAfterASpeedPurchaseUntilTheLevelIsWon) {
    auto expectSlowed = [](bool slowed) {
        const float w = UpgradeManager::WorldSpeed();
        const PlayersParentScript& roster = *PlayersParentScript::playersParentScript;
        for (size_t slot = 1; slot < roster.persScripts.size(); ++slot) {
            const float m = roster.persScripts[slot]->targetSpeedMultiplier;
            if (slowed) {
                // A slowed bot runs at 0.9 to 0.95 of the world speed. At level 4 that speed is 1
                // + 0.25 * 3 / 59, about 1.013, so the factors lie between about 0.911 and 0.962.
                EXPECT_GE(m, w * 0.9f - 1e-5f) << "slot " << slot;
                EXPECT_LE(m, w * 0.95f + 1e-5f) << "slot " << slot;
            }
        }
    };
    UpgradeManager& u = Enter(
        1000, 1, [] { Preferences::SetInt("Level", 4); }, SimPolicy::Hold);
    u.speedUpgradeButton->Click();
    EXPECT_EQ(Preferences::GetInt("LastSlowLevel"), 4);
    expectSlowed(true);

    // A retry of the same level: both bots re-draw their factor below the world speed.
    Log::SetMinLevel(ELogLevel::Debug);
    GameManager::gameManager->RestartScene();
    // Cleared between the restart and the new scene's start, so the two counts below cover just
    // the retry.
    lines.clear();
    EnterGameScene();
    expectSlowed(true);
    EXPECT_EQ(Lines("Recalculation G_EPlayer 0 Speed is"), 1);
    EXPECT_EQ(Lines("Recalculation G_EPlayer 2 Speed is"), 1);

    sim->onRaceStart = [](GameManager& gm) { SlowBots(gm, 0.0f); };
    const SimLevelResult r = sim->PlayLevel();
    ASSERT_EQ(r.result, "win");
    EXPECT_EQ(Preferences::GetInt("LastSlowLevel"), 0);
    lines.clear();  // the next level's bots keep the factors they drew
    EnterGameScene();
    EXPECT_EQ(Lines("Recalculation G_EPlayer"), 0);
}

TEST_F(UpgradeTest, StoredGemCountsOutsideTheRangeAreClampedOnceAndSavedAtTheCap) {
    struct Case {
        int stored, read;
    } cases[] = {{-5, 0}, {INT_MAX, SavedCount::kMax}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        UpgradeManager& u = Enter(c.stored);
        EXPECT_EQ(u.gemCount, c.read);
        EXPECT_EQ(Lines("[Economy] stored \"GemsCount\""), 1);
        GameManager& gm = *GameManager::gameManager;
        EXPECT_EQ(gm.startGemCount, c.read);
        // One gem picked up plus 25 saved makes 26: from 0 the store ends at 26, and from kMax it
        // stays at kMax instead of growing past it.
        gm.PickUpGem(true);
        gm.SaveGems(25);
        EXPECT_EQ(Preferences::GetInt("GemsCount"), std::min(c.read + 26, SavedCount::kMax));
    }
}

TEST_F(UpgradeTest, DegenerateTablesLeaveTheLevelPlayable) {
    struct Case {
        const char* name;
        nlohmann::json settings;
    } cases[] = {
        {"no levels", {{"speedUpgradesCount", 0}, {"reviveUpgradesCount", 0}}},
        {"one level", {{"speedUpgradesCount", 1}, {"reviveUpgradesCount", 1}}},
        {"top speed on level 1", {{"maxSpeedLevel", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseSettings(c.settings);
        UpgradeManager& u = Enter(1000);
        EXPECT_TRUE(std::isfinite(u.thisWorldSpeed));
        EXPECT_TRUE(std::isfinite(PersScript::playerPersScript->targetSpeedMultiplier));
        EXPECT_EQ(u.speedValueText->text.find("nan"), std::string::npos);
        if (c.settings.contains("speedUpgradesCount")) {
            // Counts 0 and 1 both start maxed: charging begins at price entry 1, which neither
            // table has. The click must then spend nothing.
            EXPECT_TRUE(Active(u.speedMaxedParent));
            u.speedUpgradeButton->Click();
            EXPECT_EQ(Preferences::GetInt("GemsCount"), 1000);
        }
        EXPECT_FALSE(sim->PlayLevel().stuck);
    }
}

TEST_F(UpgradeTest, SettingsSetInCodeThatCannotBuildATableAreRefusedWithOneLine) {
    UpgradeManager& u = Enter(0);
    // Written straight into the manager, these values skip the content validator, so ForcedAwake
    // has to check them while it rebuilds the tables.
    u.settings.minSpeedPrice = -10;
    u.settings.minReviveTimeValue = std::numeric_limits<float>::quiet_NaN();
    u.settings.speedUpgradesCount = -2;
    u.ForcedAwake(1);
    EXPECT_EQ(Lines("[Economy] upgrade setting minSpeedPrice is -10"), 1);
    EXPECT_EQ(Lines("[Economy] upgrade setting minReviveTimeValue"), 1);
    EXPECT_EQ(Lines("[Economy] upgrade setting speedUpgradesCount is -2"), 1);
    for (float v : u.reviveTimeValues) EXPECT_TRUE(std::isfinite(v));
    // A refused count of -2 ends as a table of one value, the same as count 0, whereas
    // RisingValues(-1) on its own returns none.
    EXPECT_EQ(u.speedValues.size(), 1u);
}

TEST_F(UpgradeTest, TheValidatorNamesTheUpgradeFileAndField) {
    nlohmann::json file;
    std::ifstream(content / "economy" / "upgrades.json") >> file;
    file["minSpeedPrice"] = -4;
    file["reviveUpgradesCount"] = "ten";
    file.erase("maxSpeedLevel");
    // An unknown key one letter short of speedUpgradesCount, which must be reported instead of
    // ignored.
    file["speedUpgradeCount"] = 3;
    std::ofstream(content / "economy" / "upgrades.json") << file.dump(2);
    const std::vector<std::string> problems = ContentLibrary::Validate(content);
    const std::string name = (content / "economy" / "upgrades.json").string();
    for (const char* field : {"minSpeedPrice: -4 is out of range", "reviveUpgradesCount: expected",
                              "maxSpeedLevel: missing", "speedUpgradeCount"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(std::count_if(
                      problems.begin(), problems.end(),
                      [&](const std::string& p) { return p.find(name + ": " + field) != std::string::npos; }),
                  1);
    }

    ContentLibrary::Load(content);  // the game plays on with the defaults of the bad fields
    UpgradeManager& u = Enter(0);
    EXPECT_EQ(u.settings.maxSpeedLevel, UpgradeSettings{}.maxSpeedLevel);
    EXPECT_EQ(u.settings.minSpeedPrice, 0);
}

TEST_F(UpgradeTest, TheSimulatorsGemFiguresAccountForEveryStoredGem) {
    // Stored before Start, unlike in Enter; the final sum counts on these 700 surviving the
    // loading scene.
    Preferences::SetInt("GemsCount", 700);
    Start(SimPolicy::Timing);  // the third level's duel ends in a stretch, which holding never leaves
    sim->buyUpgrades = true;
    sim->onRaceStart = [](GameManager& gm) { SlowBots(gm, 0.0f); };  // wins, which pay
    int spent = 0;
    int earned = 0;
    for (int i = 0; i < 3; ++i) {
        const int before = Preferences::GetInt("GemsCount");
        const SimLevelResult r = sim->PlayLevel();
        ASSERT_FALSE(r.stuck) << "level " << i;
        // The change in the store and the simulator's own figures must agree level by level, so a
        // gem counted in one and not the other shows up where it happened.
        EXPECT_EQ(Preferences::GetInt("GemsCount") - before, r.gemsEarned - r.gemsSpent) << "level " << i;
        spent += r.gemsSpent;
        earned += r.gemsEarned;
        const nlohmann::json j = nlohmann::json::parse(r.ToJson());
        EXPECT_EQ(j["gems_spent"], r.gemsSpent);
        EXPECT_EQ(j["gems_earned"], r.gemsEarned);
    }
    EXPECT_GT(spent, 0);
    EXPECT_GT(earned, 0);
    EXPECT_EQ(Preferences::GetInt("GemsCount"), 700 + earned - spent);
}

}  // namespace
}  // namespace holdrun::testing
