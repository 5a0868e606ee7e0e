/*
 * Tests the 24-hour countdown to the daily bonus, which runs from a first launch date kept in
 * Preferences. The manager's state is static, so the fixture swaps its clock for g_now, clears the
 * cached date and reopens the store to act out a restart. Tests move time by changing g_now and
 * then read the countdown, the stored text and the captured log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "economy/DailyBonusManager.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"

using namespace holdrun;
using Ticks = DailyBonusManager::Ticks;
using std::chrono::hours;

namespace {

// At namespace scope so that the clock lambda can read it without a capture. One tick is 100 ns,
// so a day is 864,000,000,000 ticks.
Ticks g_now{0};

class DailyBonusManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the test's name, so tests of this fixture do not share a store.
        store =
            std::filesystem::temp_directory_path() /
            ("holdrun-bonus-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(store);
        std::filesystem::create_directories(store);
        g_now = Ticks{638'000'000'000'000'000};  // a day in 2022
        DailyBonusManager::utcNow = [] { return g_now; };
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does.
        Log::SetSink(nullptr);
        DailyBonusManager::utcNow = &DailyBonusManager::SystemUtcNow;
        Preferences::Close();
        Preferences::DeleteAll();
        std::filesystem::remove_all(store);
    }
    // A fresh process on the same store, with the manager made by its scene.
    void Launch() {
        Preferences::Close();
        Preferences::DeleteAll();
        Preferences::Open(store / "prefs.db");
        // Clearing the flag and the date makes the manager read the store again, as a new process
        // would. Without it the cached date would hide a failed save.
        DailyBonusManager::_launchDateLoaded = false;
        DailyBonusManager::_firstAppLaunchDate = Ticks{0};
        Engine engine;
        engine.CreateGameObject("DailyBonus")->AddComponent<DailyBonusManager>();
    }

    std::filesystem::path store;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(DailyBonusManagerTest, TheDayStartsAtTheFirstLaunchAndSurvivesARestart) {
    Launch();
    EXPECT_EQ(DailyBonusManager::TimeUntilDailyBonus(), hours(24));
    EXPECT_EQ(Preferences::GetString(DailyBonusManager::cAppLaunchDateParam), std::to_string(g_now.count()));
    const std::string stored = Preferences::GetString(DailyBonusManager::cAppLaunchDateParam);

    // Five hours into the day the countdown must read 24 - 5 = 19 hours.
    g_now += hours(5);
    Launch();
    EXPECT_EQ(DailyBonusManager::TimeUntilDailyBonus(), hours(19)) << "a restart must not restart the day";
    EXPECT_EQ(Preferences::GetString(DailyBonusManager::cAppLaunchDateParam), stored);

    // Now 25 hours after the launch: the result goes below zero and is not clamped.
    g_now += hours(20);
    EXPECT_EQ(DailyBonusManager::TimeUntilDailyBonus(), -hours(1)) << "the countdown runs out";
}

// Signs, spaces, fractions and numbers out of range are refused. The last text is one tick past
// cMaxDate, which the checks after the loop show to be accepted.
TEST_F(DailyBonusManagerTest, ALaunchDateThatIsNotADateFallsBackToNow) {
    for (const char* text : {"yesterday", "", "-864000000000", "+5", " 5", "5 ", "1.5",
                             "99999999999999999999", "3155378976000000000"}) {
        Launch();
        Preferences::SetString(DailyBonusManager::cAppLaunchDateParam, text);
        // Launch has already cached a good date, so the flag is cleared to make the next call read
        // the bad text.
        DailyBonusManager::_launchDateLoaded = false;
        lines.clear();
        EXPECT_EQ(DailyBonusManager::TimeUntilDailyBonus(), hours(24)) << "'" << text << "'";
        EXPECT_EQ(Preferences::GetString(DailyBonusManager::cAppLaunchDateParam),
                  std::to_string(g_now.count()))
            << "mended in the store";
        ASSERT_EQ(lines.size(), 1u) << text;
        // rfind with position 0 tests only the start of the line.
        EXPECT_EQ(lines[0].rfind("[Daily Bonus] ", 0), 0u);
    }
    EXPECT_EQ(DailyBonusManager::ParseTicks("0"), Ticks{0});
    EXPECT_EQ(DailyBonusManager::ParseTicks("3155378975999999999"), DailyBonusManager::cMaxDate);
}

TEST_F(DailyBonusManagerTest, TheLastDateStillCountsDownWithoutOverflow) {
    Launch();
    DailyBonusManager::SetLaunchDate(DailyBonusManager::cMaxDate);
    g_now = DailyBonusManager::cMaxDate;
    EXPECT_EQ(DailyBonusManager::TimeUntilDailyBonus(), hours(24));
    // A negative date is raised to zero, the lowest date the manager keeps.
    DailyBonusManager::SetLaunchDate(Ticks{-5});
    EXPECT_EQ(DailyBonusManager::FirstAppLaunchDate(), Ticks{0});

    DailyBonusManager::utcNow = &DailyBonusManager::SystemUtcNow;
    EXPECT_GT(DailyBonusManager::SystemUtcNow(), Ticks{637'134'336'000'000'000}) << "after 2020-01-01";
}

TEST_F(DailyBonusManagerTest, TheReceivedFlagIsStored) {
    Launch();
    EXPECT_FALSE(DailyBonusManager::DailyBonusReceived());
    DailyBonusManager::SetDailyBonusReceived(true);
    // The second launch reopens the store, so the flag must come back from the file.
    Launch();
    EXPECT_TRUE(DailyBonusManager::DailyBonusReceived());
    EXPECT_EQ(Preferences::GetInt(DailyBonusManager::cDailyBonusReceivedParam, 0), 1);
}
