/*
 * Checks bot settings as they are read from JSON and as they act in a race. The file tests compare
 * the reader's problem messages and look over the game's own table. The bad input test puts faulty
 * rows straight into the table, past the reader, and requires the bot to finish and each clamp to
 * be logged once. The jump test hands trigger contacts to a bot directly and counts its presses.
 * Reset does not clear the fixture's collected log lines, so line counts run over all cases of a
 * test.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "BotFixture.h"
#include "platform/physics/Collider.h"

namespace holdrun::testing {
namespace {

using L = EBotDifficultyLevel;

// Returns the problems alone and drops the rows. The file has to exist on disk because the reader
// takes a path, and its name is part of the messages the validator test expects.
std::vector<std::string> ReadTable(const std::string& text) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "holdrun_bot_levels_test.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(file) << text;
    std::vector<std::string> problems;
    ReadBotLevelTable(file, problems);
    std::filesystem::remove(file);
    return problems;
}

TEST(BotSettingsFileTest, TheValidatorNamesTheFileRowAndFieldOfEveryBadValue) {
    // Each fragment goes inside the levels array, so one with two objects makes two rows and its
    // problem is reported at levels[1]. The expected text is a part of the message and may leave
    // out its end.
    const struct {
        const char* rows;
        const char* problem;  // empty: the table is clean
    } cases[] = {
        {R"({"level": "Normal", "obstacleTimingErrorProbability": 0.3, "maxExtraWaitInSafeZone": 0.5})", ""},
        {R"({"level": "Normal", "obstacleTimingErrorProbability": 1.5})",
         "levels[0].obstacleTimingErrorProbability: is 1.5; a probability lies in 0..1"},
        {R"({"level": "Normal", "randomStopProbability": -0.1})", "levels[0].randomStopProbability: is -0.1"},
        {R"({"level": "Normal", "obstacleTimingError": -0.2})", "levels[0].obstacleTimingError: is -0.2"},
        {R"({"level": "Normal", "minExtraWaitInSafeZone": 0.8, "maxExtraWaitInSafeZone": 0.2})",
         "levels[0].minExtraWaitInSafeZone: 0.8 lies above MaxExtraWaitInSafeZone 0.2"},
        {R"({"level": "Normal", "safeZonePositioningErrorMin": 1, "safeZonePositioningErrorMax": -1})",
         "levels[0].safeZonePositioningErrorMin: 1 lies above"},
        {R"({"level": "Normal", "timingErrors": [{"minDistance": 5, "maxDistance": 1, "minOffset": 0, "maxOffset": 0}]})",
         "levels[0].timingErrors[0].minDistance: 5 lies above MaxDistance 1"},
        {R"({"level": "Normal", "ignoreOrderedObstacleCount": -2})",
         "levels[0].ignoreOrderedObstacleCount: is -2"},
        {R"({"level": "Normal", "randomStopCheckInterval": 0})", "levels[0].randomStopCheckInterval: is 0"},
        {R"({})", "levels[0]: is an empty row"},
        {R"({"obstacleTimingError": 0.1})", "levels[0].level"},
        {R"({"level": "Clever"})", "levels[0].level: \"Clever\" is not a bot level"},
        {R"({"level": "Normal"}, {"level": "Normal"})", "levels[1].level: repeats the row of Normal"},
        {R"({"level": "Normal", "useVariableDifficulty": true, "alternativeDifficulty": [{"minDistanceToPlayer": 0, "maxDistanceToPlayer": 9, "difficultyLevel": "Normal"}]})",
         "alternativeDifficulty[0].difficultyLevel: names its own row"},
        {R"({"level": "Normal", "alternativeDifficulty": [{"minDistanceToPlayer": 0, "maxDistanceToPlayer": 9, "difficultyLevel": "Perfect"}]})",
         "alternativeDifficulty[0].difficultyLevel: \"Perfect\" has no row in this table"},
        {R"({"level": "Normal", "chaseByDistance": true})", "levels[0].chaseByDistance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::vector<std::string> problems = ReadTable(std::string(R"({"levels": [)") + c.rows + "]}");
        if (*c.problem == '\0') {
            // The streamed front() is evaluated just when the expectation fails, and then the list
            // has an element.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find("holdrun_bot_levels_test.json: "), std::string::npos)
            << problems.front();
        // Looks at the first problem alone, so a check that reports something else earlier for the
        // same row makes its case fail.
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
    }
}

TEST(BotSettingsFileTest, TheGamesOwnTableIsCleanAndCoversForgivingToSharpWithPlannedFails) {
    std::vector<std::string> problems;
    const auto rows =
        ReadBotLevelTable(std::filesystem::path(HOLDRUN_CONTENT_DIR) / "bots" / "bot_levels.json", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_GE(rows.size(), 5u);
    EXPECT_TRUE(
        std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.FailRandomObstacle > 0; }));
    const auto table = BotLevelTable::Make(rows, "content");
    const BotLevelSettings* easy = table->Find(L::TutorialBot);
    const BotLevelSettings* sharp = table->Find(L::Perfect);
    // Both levels need a row; the assertion ends the test before a null pointer is read below.
    ASSERT_TRUE(easy && sharp);
    // Easy and sharp are compared with each other and not with fixed numbers, so the table can be
    // tuned freely as long as the tutorial bot waits longer and errs more often than the perfect
    // one.
    EXPECT_GT(easy->MaxExtraWaitInSafeZone, sharp->MaxExtraWaitInSafeZone);
    EXPECT_GT(easy->ObstacleTimingErrorProbability, sharp->ObstacleTimingErrorProbability);
}

// ---- at run time ----

class BotBadInputTest : public BotFixture {};

TEST_F(BotBadInputTest, RowsThatWouldFreezeABotAreClampedWithOneLineAndItStillFinishes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BotLevelSettings stops = Row(L::Idiot);  // a stop checked every frame and always scheduled
    stops.EnableRandomStop = true;
    stops.RandomStopCheckInterval = 0.0f;
    // A stop is scheduled when the draw is above this value, so zero and not one is the setting
    // that stops the bot at each check.
    stops.RandomStopProbability = 0.0f;
    stops.RandomStopDurationMin = 0.5f;
    stops.RandomStopDurationMax = 300.0f;
    BotLevelSettings waits = Row(L::Stupid);
    waits.MinExtraWaitInSafeZone = 2.0f;
    waits.MaxExtraWaitInSafeZone = -1.0f;
    waits.ObstacleTimingErrorProbability = nan;
    waits.SafeZonePositionErrorProbability = 7.0f;
    waits.IgnoreOrderedObstacleCount = 9;     // more than the track has
    BotLevelSettings pingA = Row(L::Level1);  // two rows that send the bot to each other
    pingA.UseVariableDifficulty = true;
    // The range of -1000 to 1000 m holds at any gap on the 70 m track, so distance never ends the
    // exchange between the two rows.
    pingA.AlternativeDifficulty = {{-1000.0f, 1000.0f, L::Level2}};
    BotLevelSettings pingB = pingA;
    pingB.Level = L::Level2;
    pingB.AlternativeDifficulty = {{-1000.0f, 1000.0f, L::Level1}};
    const struct {
        const char* name;
        std::vector<BotLevelSettings> rows;
        L level;
        std::vector<const char*> lines;
    } cases[] = {
        {"random stops every frame",
         {stops},
         L::Idiot,
         {"levels[0] (Idiot).RandomStopCheckInterval: is 0",
          "levels[0] (Idiot).RandomStopDurationMax: is 300"}},
        {"bad waits and probabilities, skips past the list",
         {waits},
         L::Stupid,
         {"(Stupid).MinExtraWaitInSafeZone: 2 lies above",
          "(Stupid).ObstacleTimingErrorProbability: is not a number",
          "(Stupid).SafeZonePositionErrorProbability: is 7",
          "IgnoreOrderedObstacleCount is 9 (Stupid) but the track has 3"}},
        {"two rows naming each other", {pingA, pingB}, L::Level1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Rows(c.rows);
        // Just the distances are given; cycle and window keep the defaults of 1 s and 0.2..0.4 s.
        Obstacles({{20.0f}, {35.0f}, {50.0f}});
        PersScript* player = Runner("Player", false);
        PersScript* bot = Runner("Bot", true, c.level);
        StartRace(70.0f);
        player->TouchUp();  // the player stands at the start; the bot is ahead of it all race
        // Allows 400 s instead of the usual 120, since a clamped row may still slow the bot a lot.
        // As an expectation and not an assertion, it lets the log lines below be checked even
        // after a freeze.
        EXPECT_TRUE(RunToFinish(*bot, 400.0f)) << "the bot froze";
        // Exactly one line, although the race runs for many frames. Lines of earlier cases are
        // still in the list, so an expected text must not fit another case; here the level names
        // Idiot and Stupid keep them apart.
        for (const char* line : c.lines) EXPECT_EQ(LinesWith(line), 1u) << line;
    }
}

// ---- the jump variant ----

class BotJumpTest : public BotFixture {};

// The quota matters late in the race: at 90 m of 100 a bot with one of its two fails lets the
// trigger pass, and with both it jumps. At 50 m it jumps with none. The error probability is 0 or
// 1, so no case hangs on a draw.
TEST_F(BotJumpTest, ABotJumpsAtATriggerUnlessItsDrawMissesOrItsLateFailQuotaIsOpen) {
    const struct {
        const char* name;
        float errorProbability;
        float at;  // share of the finish distance when it meets the trigger
        int minFails, fails;
        int jumps;
    } cases[] = {
        {"a sure jump", 0.0f, 0.2f, 0, 0, 1},
        {"a sure miss", 1.0f, 0.2f, 0, 0, 0},
        {"late, the quota not yet failed", 0.0f, 0.9f, 2, 1, 0},
        {"late, the quota failed", 0.0f, 0.9f, 2, 2, 1},
        {"early, the quota does not count", 0.0f, 0.5f, 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        BotLevelSettings s = Row(L::Normal);
        s.JumpErrorProbability = c.errorProbability;
        s.MinJumpFailsOnLevel = c.minFails;
        Rows({s});
        Collider* trigger = nullptr;
        {
            Engine::BuildScope build;
            engine().CreateGameObject("Level")->AddComponent<LevelObstacleSettings>();
            GameObject* t = engine().CreateGameObject("Jump Trigger");
            t->SetTag("JumpTrigger");
            trigger = t->AddComponent<BoxCollider>();
        }
        PersScript* bot = Runner("Bot", true, L::Normal);
        bot->jumpGameplay = true;
        StartRace(100.0f);
        Frame();
        EXPECT_TRUE(bot->mouseHolded) << "a bot of the jump variant always runs";
        bot->SetNewOverallDistanceImmediately(c.at * 100.0f);
        // Sets the count directly, so the quota can be tested without playing through earlier
        // misses.
        bot->bot.JumpObstacleFailCount = c.fails;
        bot->OnTriggerEnter(*trigger);
        bot->OnTriggerEnter(*trigger);  // the same trigger again is one record, drawn once
        EXPECT_EQ(bot->bot.JumpObstacles.size(), 1u);
        // Long enough for a press to show yet under the 0.5 s after which the record goes. The 0.4
        // s further down bring the total to 0.7 s, past that limit.
        Seconds(0.3f);
        EXPECT_EQ(bot->bot.jumpPresses, c.jumps);
        Seconds(0.4f);
        EXPECT_TRUE(bot->bot.JumpObstacles.empty()) << "a trigger not met for 0.5 s is forgotten";
    }
    // Covers all five cases at once, as the lines are kept across Reset. The Level object built in
    // each case is there so that this warning has no cause.
    EXPECT_EQ(LinesWith("Level Obstacle Settings not found!"), 0u);
}

}  // namespace
}  // namespace holdrun::testing
