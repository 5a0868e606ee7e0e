/*
 * Checks what decides the next race: which track a level gets, when it is a boss level, how
 * results move the bot difficulty, and how bad progression settings are reported. The track
 * choice, difficulty and settings tests call their classes directly, while the boss tests run the
 * simulator from stored level numbers. Difficulty and level numbers both live in Preferences, so
 * the fixtures clear or rewrite them before use.
 */
#include <cmath>
#include <string>

#include "RaceFixture.h"
#include "platform/data/DataReader.h"
#include "play/BossLevelsHelper.h"
#include "play/GameStatsManager.h"
#include "play/ProgressionSettings.h"
#include "play/SavedKeys.h"
#include "play/TrackChoice.h"
#include "track/PlayersParentScript.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {
namespace {

constexpr int kTracks = 5;     // content/tracks/tracks.json
constexpr int kBossTrack = 3;  // content/levels/progression.json

TEST(TrackChoiceTest, TheFirstPassPlaysInOrderAndLaterLevelsDrawBySeed) {
    // Twelve entries: levels 1..11 play their own track; later ones one of 1..10, the same every time.
    for (int level = 1; level <= 11; ++level) EXPECT_EQ(TrackChoice::ForLevel(level, level, 12), level);
    // Slot 0 stays unused, so a track index can be used directly.
    bool sawEveryTrack[11] = {};
    // 388 levels are drawn, plenty for each of the ten tracks to turn up at least once.
    for (int level = 12; level < 400; ++level) {
        const int t = TrackChoice::ForLevel(level, 1, 12);
        ASSERT_GE(t, 1) << level;
        ASSERT_LE(t, 10) << "the last track is never drawn again, level " << level;
        // A different cycled number, 7 instead of 1, must not change the draw.
        EXPECT_EQ(TrackChoice::ForLevel(level, 7, 12), t) << "the seed is the level number alone";
        sawEveryTrack[t] = true;
    }
    for (int t = 1; t <= 10; ++t) EXPECT_TRUE(sawEveryTrack[t]) << t;

    // Small track counts and stored numbers out of range. With five tracks the cycle is 1 to 4, so
    // a stored 9 becomes 4; with one track or none the answer is 0.
    const struct {
        int level, cycled, count, expected;
    } edges[] = {
        {5, 1, 2, 1},                // two entries: the draw range 1..0 is empty; the one cycle track plays
        {1, 1, 2, 1}, {3, 9, 1, 0},  // only the track outside the cycle
        {3, 0, 0, 0}, {2, 9, 5, 4},  // a stored index past the cycle is kept inside it
    };
    for (const auto& e : edges)
        EXPECT_EQ(TrackChoice::ForLevel(e.level, e.cycled, e.count), e.expected)
            << "level " << e.level << " of " << e.count;
}

class BossLevelTest : public RaceFixture {
  protected:
    // A timing player: the duel track ends in a stretch, where one who only holds stays at full
    // reach and never gets to the line.
    GameManager& EnterWith(int level, int cycledLevel, int trueSaved, int cycledSaved) {
        Start(SimPolicy::Timing);
        while (sim->engine().activeSceneIndex() != 1) sim->Frame();
        // Written once scene 1 is active, so the loading scene's defaults cannot overwrite them;
        // the restart below then starts from these numbers.
        Preferences::SetInt("Level", level);
        Preferences::SetInt("Cycled Level", cycledLevel);
        Preferences::SetInt("True Saved Level", trueSaved);
        Preferences::SetInt("Cycled Saved Level", cycledSaved);
        GameManager::gameManager->RestartForTrueGame();
        return EnterGameScene();
    }
};

TEST_F(BossLevelTest, OnlyTheFirstMeetingIsABossLevelAndEveryMeetingIsADuelOnTheDuelTrack) {
    // Searches upward from level 5, the first without a track of its own, for one whose draw is
    // the boss track. Draws from five tracks give 1 to 3, so the search would never end if the
    // boss track were the last one, 4.
    int drawnBossLevel = kTracks;
    while (TrackChoice::ForLevel(drawnBossLevel, 1, kTracks) != kBossTrack) ++drawnBossLevel;
    // The track is the same in each case; what differs is the level. It is a boss level when both
    // the highest and the played level are 3. After the win the highest is 4, and a level drawn
    // later has a higher number, so neither counts as one.
    const struct {
        const char* name;
        int level, trueSaved;
        bool boss;
    } cases[] = {
        {"first meeting", kBossTrack, kBossTrack, true},
        {"replayed after it was won", kBossTrack + 1, kBossTrack, false},
        {"drawn past the cycle", drawnBossLevel, drawnBossLevel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameManager& gm = EnterWith(c.level, kBossTrack, c.trueSaved, kBossTrack);
        EXPECT_EQ(gm.trackIndex, kBossTrack);
        EXPECT_EQ(gm.bossLevel, c.boss);
        ASSERT_TRUE(gm.playersParentScript);
        // Two runners are left, the player and one bot.
        EXPECT_EQ(gm.playersParentScript->persScripts.size(), 2u) << "a duel: the right bot is removed";
        ASSERT_TRUE(gm.thisTrackParentScript);
        EXPECT_EQ(gm.thisTrackParentScript->trackName, "Grinder Alley Duel");
        EXPECT_EQ(gm.bossLevelAnimationsIsPlaying, c.boss) << "the boss clip holds the start";
    }
}

TEST_F(BossLevelTest, TheCameraTakesUpTheChaseOverASecondOnABossLevel) {
    GameManager& gm = EnterWith(kBossTrack, kBossTrack, kBossTrack, kBossTrack);
    ASSERT_TRUE(gm.bossLevel);
    Handle<GameManager> h(&gm);
    PersScript& player = *PersScript::playerPersScript.Get();
    // Has to be read before the race starts, because the start sets the rate close to zero and
    // lets it climb back.
    const float rate = player.defaultCameraPosLerp;  // the follow rate the race ends up with
    for (int i = 0; i < 60 * 10 && h && !h->gameStarted; ++i) sim->Frame();
    ASSERT_TRUE(h && h->gameStarted);
    // A rate of zero would make the fractions below meaningless.
    ASSERT_GT(rate, 0.0f);
    // The climb takes about 60 frames, so one frame in it has reached roughly 0.017 of the rate,
    // well under a tenth.
    EXPECT_LT(player.defaultCameraPosLerp, 0.1f * rate) << "starts from a standstill";
    for (int i = 0; i < 30; ++i) sim->Frame();
    EXPECT_NEAR(player.defaultCameraPosLerp, 0.5f * rate, 0.05f * rate) << "half way after half a second";
    // 30 and 32 frames make 62, just past the full second, so the rate must have arrived exactly.
    for (int i = 0; i < 32; ++i) sim->Frame();
    EXPECT_FLOAT_EQ(player.defaultCameraPosLerp, rate);
}

TEST_F(BossLevelTest, WinningTheBossLevelGivesItsSkinOnce) {
    GameManager& gm = EnterWith(kBossTrack, kBossTrack, kBossTrack, kBossTrack);
    ASSERT_TRUE(gm.bossLevel);
    Handle<GameManager> h(&gm);
    for (int i = 0; i < 60 * 120 && h && !h->win && !h->lose; ++i) {
        sim->Frame();
        if (h && h->gameStarted) SlowBots(*h, 0.5f);
    }
    ASSERT_TRUE(h && h->win);
    // An unlocked skin is stored as 1 under its own name, and that same name is the value of the
    // applied skin.
    EXPECT_EQ(Preferences::GetInt("Sphered Skin", 0), 1);
    EXPECT_EQ(Preferences::GetString("Applied Skin", ""), "Sphered Skin");
    EXPECT_EQ(Preferences::GetInt("New Skin", 0), 1);
    EXPECT_EQ(Preferences::GetInt("Level", 0), kBossTrack + 1);

    BossCard card;
    ASSERT_TRUE(BossLevelsHelper::bossLevelsHelper);
    // The return value tells whether the level index has a boss; the card is filled in for one
    // that does.
    EXPECT_TRUE(BossLevelsHelper::bossLevelsHelper->ChangePolaroids(card, kBossTrack));
    EXPECT_EQ(card.sprite, "boss_grinder");
    EXPECT_FALSE(BossLevelsHelper::bossLevelsHelper->ChangePolaroids(card, 1)) << "an ordinary level";
}

// ---------------------------------------------------------------- difficulty

class DifficultyTest : public ::testing::Test {
  protected:
    // Preferences outlives a single test, so it is emptied on both sides of each one.
    void SetUp() override {
        Preferences::Close();
        Preferences::DeleteAll();
        Log::ResetOnce();
        // Two entries, so that a win has a second one to advance to.
        stats.DifficultySequence.resize(2);
    }
    void TearDown() override { Preferences::DeleteAll(); }

    // Stores the counts and the difficulty, then counts one result as the level controller does.
    void Count(int wins, int losses, float d, bool win) {
        // The result is added to the counts before the difficulty changes, so the win rate already
        // includes this race: 8 wins and 1 loss plus a win is judged as 9 out of 10.
        stats.SetWinCount(wins + (win ? 1 : 0));
        stats.SetLossCount(losses + (win ? 0 : 1));
        stats.SetDifficulty(d);
        stats.ChangeDifficulty(win);
    }
    GameStatsManager stats;
};

TEST_F(DifficultyTest, ResultsMoveTheDifficultyTowardTheTargetWithinTheCeiling) {
    // A win above the target adds 0.1 and a loss below it takes off 0.2. With 1 win and 3 losses,
    // another loss makes 1 of 5, a rate of 0.2, and 0.3 drops to 0.1. With no wins, 0.1 would fall
    // below zero and stops at 0. The last case loses at a rate of 0.9, which changes nothing by
    // itself, yet 0.7 is still brought down to the ceiling of 0.6.
    const struct {
        const char* name;
        int wins, losses;
        float before;
        bool win;
        float after;
    } cases[] = {
        {"a win above the target raises it", 8, 1, 0.3f, true, 0.4f},
        {"a win at or below the target keeps it", 1, 3, 0.3f, true, 0.3f},
        {"a counted loss below the target lowers it", 1, 3, 0.3f, false, 0.1f},
        {"a counted loss above the target keeps it", 9, 0, 0.3f, false, 0.3f},
        {"the ceiling holds", 9, 0, 0.6f, true, 0.6f},
        {"the floor holds", 0, 5, 0.1f, false, 0.0f},
        {"the start difficulty comes down to the ceiling", 9, 0, 0.7f, false, 0.6f},
    };
    for (const auto& c : cases) {
        Count(c.wins, c.losses, c.before, c.win);
        EXPECT_NEAR(stats.GetDifficulty(), c.after, 1e-5f) << c.name;
    }
}

TEST_F(DifficultyTest, TheSequenceAdvancesWithWinsOnlyAndResetStartsItAgain) {
    stats.InitializeDifficultyLevel(false);
    // The start value lies above the ceiling of 0.6 that results are held to.
    EXPECT_FLOAT_EQ(stats.GetDifficulty(), 0.7f) << "fresh install";
    // Reading with -1 as the default tells a stored zero from a missing key.
    EXPECT_EQ(Preferences::GetInt("sequenialDifficultyIndex", -1), 0);
    Count(0, 0, 0.7f, false);
    EXPECT_EQ(Preferences::GetInt("sequenialDifficultyIndex", -1), 0) << "a loss replays the entry";
    Count(0, 1, 0.5f, true);
    EXPECT_EQ(Preferences::GetInt("sequenialDifficultyIndex", -1), 1);
    // Clears the counts, the sequence index and the difficulty together.
    stats.ResetWinrateStats();
    EXPECT_EQ(Preferences::GetInt("sequenialDifficultyIndex", -1), 0);
    EXPECT_EQ(Preferences::GetInt("WinCount", -1), 0);
    EXPECT_EQ(Preferences::GetInt("LossCount", -1), 0);
    EXPECT_FLOAT_EQ(stats.GetDifficulty(), 0.7f);
}

// The valid range ends at the start value 0.7, so even 0.7001 is rejected.
TEST_F(DifficultyTest, AStoredDifficultyThatIsNoDifficultyReadsAsTheStart) {
    // The store itself refuses NaN and infinities; what it holds can still lie outside the range.
    for (float bad : {-0.5f, 3.0f, 0.7001f}) {
        // Written straight to the store, past SetDifficulty, as a damaged save would hold it.
        Preferences::SetFloat("botDifficulty", bad);
        EXPECT_FLOAT_EQ(stats.GetDifficulty(), 0.7f) << bad;
        // Reading the difficulty also writes the corrected value back.
        EXPECT_FLOAT_EQ(Preferences::GetFloat("botDifficulty", 0.0f), 0.7f) << "repaired in the store";
    }
}

TEST_F(DifficultyTest, EveryReachableDifficultyFallsInARowOfTheContentTable) {
    ContentLibrary::Load(ContentLibrary::DefaultDir());
    stats.BotSettings = ContentLibrary::Progression().table;
    // Row edges: a value on an edge belongs to the row below it.
    const struct {
        // A row leaves out its min and includes its max: 0.05 still gives left bot 8, while
        // 0.0500001 already gives 9.
        float d;
        int left;
    } edges[] = {{0.0f, 8}, {0.05f, 8}, {0.0500001f, 9}, {0.6f, 17}};
    for (const auto& e : edges) {
        const auto rows = stats.RowsFor(e.d);
        ASSERT_FALSE(rows.empty()) << e.d;
        EXPECT_EQ(rows.front()->LeftBotSettings, e.left) << e.d;
    }
    // Walk the difficulty as races would move it, float arithmetic and all.
    stats.SetWinCount(0);
    stats.SetLossCount(0);
    stats.SetDifficulty(0.6f);
    for (int i = 0; i < 40; ++i) {
        // Every third step is a loss at 1 win in 3, the others are wins at 10 in 11. From 0.6 the
        // difficulty goes to 0.4, 0.5, 0.6 and round again, so rounding errors get the chance to
        // push it off a row edge.
        Count(i % 3 == 0 ? 1 : 9, 1, stats.GetDifficulty(), i % 3 != 0);
        EXPECT_FALSE(stats.RowsFor(stats.GetDifficulty()).empty()) << stats.GetDifficulty();
    }
}

TEST(ProgressionSettingsTest, BadTablesAreNamedByFileAndField) {
    // Each text is valid JSON with a fault in its content, so parsing succeeds and the complaint
    // comes from reading the settings. In the table ending at 0.3, that value still belongs to the
    // row and 0.35 is the one reported.
    const struct {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"({"difficulty": {"targetWinrate": 65, "table": [{"min": -1, "max": 1, "left": "Level0", "right": "Level1"}]}})",
         "difficulty.targetWinrate: is a fraction of races won"},
        {R"({"difficulty": {"table": [{}]}})", "difficulty.table[0]: empty row"},
        {R"({"difficulty": {"table": [{"min": -1, "max": 1, "left": "Leve10", "right": "Level1"}]}})",
         "difficulty.table[0].left: 'Leve10' is not a bot skill level"},
        {R"({"difficulty": {"table": [{"min": -1, "max": 0.3, "left": "Level0", "right": "Level1"}]}})",
         "difficulty.table: difficulty 0.35 falls in no row"},
        {R"({"difficulty": {"table": [{"min": 0.5, "max": 0.2, "left": "Level0", "right": "Level1"}]}})",
         "difficulty.table[0].max: is not above min"},
        {R"({"difficulty": {"table": []}, "bosses": [{"levelIndex": 9, "skinNameToUnlock": "X"}]})",
         "bosses[0].levelIndex: is not a track index of the cycle 1..4"},
        {R"({"difficulty": {"table": []}, "bosses": [{"levelIndex": 2, "skinNameToUnlock": ""}]})",
         "bosses[0].skinNameToUnlock: is empty"},
    };
    for (const auto& c : cases) {
        DataReader reader;
        ASSERT_TRUE(reader.Parse(c.json, "progression.json"));
        // Five tracks limit boss indexes to 1 to 4, and 0.6 is the highest difficulty the table
        // has to cover.
        const ProgressionSettings s = ProgressionSettings::Read(reader.Root(), kTracks, 0.6f);
        std::string all;
        // The errors are joined because one text can raise several, and the expected one need not
        // come first.
        for (const std::string& e : reader.Errors()) all += e + "\n";
        EXPECT_NE(all.find(std::string("progression.json: ") + c.problem), std::string::npos)
            << c.problem << "\nfound:\n"
            << all;
        EXPECT_FLOAT_EQ(s.targetWinrate, 0.65f) << "a bad target keeps the default";
        // A boss outside the cycle, such as index 9, must not be kept in the settings.
        EXPECT_TRUE(s.bosses.empty() || s.bosses.front().levelIndex <= kTracks - 1);
    }
}

}  // namespace
}  // namespace holdrun::testing
