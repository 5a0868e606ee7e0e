/*
 * Plays whole races in the simulator and checks how the saved level numbers move on a win, a loss,
 * a restart and a quit. A case stores its four numbers in Preferences, restarts the game from
 * them, races to a result and reads the same keys back. Preferences is the state the test and the
 * game share, so the order matters: numbers stored before the loading scene has written its
 * defaults would be lost.
 */
#include <algorithm>
#include <string>

#include "RaceFixture.h"
#include "platform/data/Random.h"
#include "play/SavedKeys.h"

namespace holdrun::testing {
namespace {

struct LevelKeys {
    int level, cycledLevel, trueSaved, cycledSaved;
};

void Store(const LevelKeys& k) {
    Preferences::SetInt("Level", k.level);
    Preferences::SetInt("Cycled Level", k.cycledLevel);
    Preferences::SetInt("True Saved Level", k.trueSaved);
    Preferences::SetInt("Cycled Saved Level", k.cycledSaved);
}

// An absent key reads as 1, so a fresh store and one holding four ones compare equal.
LevelKeys Read() {
    return {Preferences::GetInt("Level", 1), Preferences::GetInt("Cycled Level", 1),
            Preferences::GetInt("True Saved Level", 1), Preferences::GetInt("Cycled Saved Level", 1)};
}

void ExpectKeys(const LevelKeys& want, const std::string& what) {
    const LevelKeys got = Read();
    EXPECT_EQ(got.level, want.level) << what << ": Level";
    EXPECT_EQ(got.cycledLevel, want.cycledLevel) << what << ": Cycled Level";
    EXPECT_EQ(got.trueSaved, want.trueSaved) << what << ": True Saved Level";
    EXPECT_EQ(got.cycledSaved, want.cycledSaved) << what << ": Cycled Saved Level";
}

class LevelProgressTest : public RaceFixture {
  protected:
    // Lets the loading scene write its defaults, then stores the keys the case starts from. A timing
    // player by default: one that holds through is caught by every blade of a jump track it never
    // jumps, and crawls each time for longer than half-speed bots need to pass it.
    GameManager& EnterWith(const LevelKeys& keys, SimPolicy policy = SimPolicy::Timing) {
        Start(policy);
        while (sim->engine().activeSceneIndex() != 1) sim->Frame();
        // Has to follow the wait for scene 1, or the defaults would replace these numbers.
        Store(keys);
        GameManager::gameManager->RestartForTrueGame();
        return EnterGameScene();
    }

    // Runs the race to its result with the bots held back, so the player wins.
    void WinRace(GameManager& gm) {
        // The handle is tested before each use because a frame may destroy the manager it points
        // to.
        Handle<GameManager> h(&gm);
        bool slowed = false;
        // 60 * 120 is 7200 frames, two minutes of game time; a race that never ends then fails the
        // assertion below instead of hanging.
        for (int i = 0; i < 60 * 120 && h && !h->win && !h->lose; ++i) {
            sim->Frame();
            if (h && h->gameStarted && !slowed) {
                SlowBots(*h, 0.5f);
                slowed = true;
            }
        }
        ASSERT_TRUE(h && h->win) << "the player should win against slowed bots";
    }
};

constexpr int kTracks = 8;  // content/tracks/tracks.json
// Index 0 stands outside the cycle, so cycled numbers run from 1 to 7 and wrap from 7 back to 1.
constexpr int kMaxCycled = kTracks - 1;

struct WinCase {
    const char* name;
    LevelKeys before;
    int trackPlayed;
    LevelKeys afterWin;
};

TEST_F(LevelProgressTest, WinMovesTheLevelNumbers) {
    // The first pair is the highest level reached, the second the level being played. From {3, 3,
    // 2, 2} the race is on track 2, and winning moves just the second pair, to 3. From four sevens
    // the level goes on to 8 while the cycled number returns to 1.
    const WinCase cases[] = {
        {"new level", {1, 1, 1, 1}, 1, {2, 2, 2, 2}},
        {"replayed older level", {3, 3, 2, 2}, 2, {3, 3, 3, 3}},
        {"last cycled track wraps",
         {kMaxCycled, kMaxCycled, kMaxCycled, kMaxCycled},
         kMaxCycled,
         {kMaxCycled + 1, 1, kMaxCycled + 1, 1}},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each case first takes down the fixture
        // before it and builds its own.
        TearDown();
        SetUp();
        GameManager& gm = EnterWith(c.before);
        EXPECT_EQ(gm.trackIndex, c.trackPlayed);
        const int wins = Preferences::GetInt("WinCount", 0);
        WinRace(gm);
        ExpectKeys(c.afterWin, c.name);
        EXPECT_EQ(Preferences::GetInt("WinCount", 0), wins + 1);
        // The obstacles hurt a holding player now and then: a star less for each hit it took.
        const int hits = gm.slicesCount + gm.kicksCount;
        // The win has already moved the saved level on, so the stars are looked up under the
        // number from before the race. No hits give 3 stars, one hit 2, and two or more still give
        // 1.
        EXPECT_EQ(Preferences::GetInt(keys::Stars(c.before.trueSaved), 0), std::clamp(3 - hits, 1, 3));
    }
}

TEST_F(LevelProgressTest, NextPlaysTheHighestLevelAndRestartFromWinReplaysIt) {
    GameManager& gm = EnterWith({kMaxCycled, kMaxCycled, kMaxCycled, kMaxCycled});
    WinRace(gm);
    gm.RestartFromWinPanel();
    // The win left {8, 1, 8, 1}. Stepping back turns the played level 8 into 7, and its cycled
    // number 1 into 7 rather than 0; the highest level stays.
    ExpectKeys({kMaxCycled + 1, 1, kMaxCycled, kMaxCycled},
               "win-screen restart steps back, 1 wraps to the last");
    GameManager& again = EnterGameScene();
    EXPECT_EQ(again.trackIndex, kMaxCycled);
    EXPECT_EQ(Preferences::GetInt("QuickStart", 0), 1);

    WinRace(again);
    again.LoadNextScene();
    ExpectKeys({kMaxCycled + 1, 1, kMaxCycled + 1, 1}, "next");
}

TEST_F(LevelProgressTest, PastTheCycleALevelAlwaysGetsItsSeededTrack) {
    const int levelNumber = kTracks;  // the first level without a track of its own
    RandomStream seeded(levelNumber);
    // The upper bound is exclusive: with eight tracks the draw gives 1 to 6.
    const int expected = seeded.Range(1, kTracks - 1);
    GameManager& gm = EnterWith({levelNumber, 1, levelNumber, 1});
    EXPECT_EQ(gm.trackIndex, expected);
    WinRace(gm);
    // Restarting puts the played level back from 9 to 8, and with it the seed.
    gm.RestartFromWinPanel();
    EXPECT_EQ(EnterGameScene().trackIndex, expected) << "replaying it after a restart gives the same track";
}

TEST_F(LevelProgressTest, RestartAfterLossCountsTheLossAndKeepsProgress) {
    Start(SimPolicy::Release);
    const SimLevelResult r = sim->PlayLevel();
    ASSERT_FALSE(r.stuck);
    EXPECT_EQ(r.result, "lose");
    EXPECT_EQ(Preferences::GetInt("LossCount", 0), 1);
    ExpectKeys({1, 1, 1, 1}, "a loss changes no progress");
    EXPECT_EQ(Preferences::GetInt("QuickStart", 0), 1);
}

TEST_F(LevelProgressTest, ApplicationQuitResumesAtTheHighestLevel) {
    GameManager& gm = EnterWith({4, 4, 2, 2});
    (void)gm;
    sim->engine().RequestQuit();
    sim->Frame();
    ExpectKeys({4, 4, 4, 4}, "quit forgets the replayed level");
    // The default of -1 makes a key that was never written fail the check.
    EXPECT_EQ(Preferences::GetInt("QuickStart", -1), 0);
    EXPECT_EQ(Preferences::GetInt("ShowClouds", -1), 1);
    EXPECT_EQ(Preferences::GetInt("LossCount", 0), 0) << "losing and quitting counts nothing";
}

}  // namespace
}  // namespace holdrun::testing
