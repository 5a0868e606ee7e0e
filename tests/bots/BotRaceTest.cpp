/*
 * Runs bots and a player over a test track and checks when a bot waits, goes, fails on purpose,
 * chases or stops at random. A test builds a settings row, puts it in the table with Rows, lays
 * out obstacles, adds runners and starts the race; Frame then advances 1/60 s and records a Pass
 * when a bot leaves its waiting zone for an obstacle. Rows has to precede Runner, which takes over
 * the table pointer, and Obstacles has to precede Runner so that timing models tick first. Tests
 * that loop over cases begin each with Reset, which drops table, track and runners.
 */
#include <cmath>

#include "BotFixture.h"

namespace holdrun::testing {
namespace {

using L = EBotDifficultyLevel;

// Markers stand at 20, 35, 50 m and so on, which puts the last of n at 5 + 15n. The 15 m gap
// leaves room for the 2 m obstacle and the 3 m lead of the next waiting zone. Cycle and windows
// are in seconds and shared by the whole track.
std::vector<TestObstacle> Spread(int count, float cycle = 1.0f,
                                 std::vector<ObstacleTiming> windows = {{false, 0.2f, 0.4f}}) {
    std::vector<TestObstacle> list;
    for (int i = 0; i < count; ++i) list.push_back({20.0f + 15.0f * static_cast<float>(i), cycle, windows});
    return list;
}

// ---- a whole race: where the bot stops, when it goes, which obstacles it fails ----

struct RaceCase {
    const char* name;
    // Need not match row.Level: the non-stop case asks for NonStop from a table whose single row
    // is Normal.
    L level;
    BotLevelSettings row;
    int obstacles;
    int randomSkips;           // the runner's own ObstacleSkipCount
    std::vector<int> planned;  // obstacles gone through at an unsafe moment on purpose
    int passes;                // waiting points left (-1: the bot never waits)
};

// The planned fails are expected at the end of the list: 2 on a track of ten means obstacles 8 and
// 9.
BotLevelSettings WithFails(int n) {
    BotLevelSettings s = Row(L::Stupid);
    s.FailRandomObstacle = n;
    return s;
}
// Counts from the start of the list: 2 on a track of six skips obstacles 0 and 1. With one random
// skip added, 6 - 2 - 1 = 3 passes remain.
BotLevelSettings WithOrderedSkips(int n) {
    BotLevelSettings s = Row(L::Level2);
    s.IgnoreOrderedObstacleCount = n;
    return s;
}

class BotRaceTest : public BotFixture {};

TEST_F(BotRaceTest, ABotWaitsForAWindowAtEveryObstacleOfItsListAndFailsOnlyThosePlanned) {
    const RaceCase cases[] = {
        {"a bot without errors", L::Normal, Row(L::Normal), 5, 0, {}, 5},
        {"planned fails on the last two of ten", L::Stupid, WithFails(2), 10, 0, {8, 9}, 10},
        {"two ordered skips and one at random", L::Level2, WithOrderedSkips(2), 6, 1, {}, 3},
        {"a non-stop bot", L::NonStop, Row(L::Normal), 4, 0, {}, -1},
    };
    for (const RaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before Rows, because it clears the table along with the engine and the
        // recorded passes.
        Reset();
        Rows({c.row});
        const auto hs = Obstacles(Spread(c.obstacles));
        PersScript* bot = Runner("Bot", true, c.level);
        bot->bot.ObstacleSkipCount = c.randomSkips;
        // Leaves 35 m after the last marker: five obstacles end with a marker at 80 m and a finish
        // at 115 m, so the last pass is over before the race ends.
        const float finishAt = 40.0f + 15.0f * static_cast<float>(c.obstacles);
        StartRace(finishAt);

        int releasedFrames = 0;
        // Gives up after 120 s of race time. The loop is written out instead of using RunToFinish
        // because it also has to look at the held state after every frame.
        for (int i = 0; i < 60 * 120 && !bot->levelFinishedB; ++i) {
            Frame();
            releasedFrames += bot->mouseHolded ? 0 : 1;
        }
        ASSERT_TRUE(bot->levelFinishedB) << "the bot never finished";
        // A non-stop bot has no waiting points and therefore no passes to compare; what counts is
        // that it held on in every frame up to the finish.
        if (c.passes < 0) {
            EXPECT_EQ(releasedFrames, 0) << "a non-stop bot never lets go";
            continue;
        }
        const std::vector<Pass>& p = PassesOf(bot);
        ASSERT_EQ(static_cast<int>(p.size()), c.passes);
        for (const Pass& pass : p) {
            SCOPED_TRACE(::testing::Message() << "obstacle " << pass.obstacle << " at " << pass.time);
            const bool planned =
                std::find(c.planned.begin(), c.planned.end(), pass.obstacle) != c.planned.end();
            EXPECT_EQ(pass.planned, planned);
            // Checks both directions: an ordinary pass must fall in a window, and a planned fail
            // must fall outside all of them. The time was recorded right after the tick in which
            // the bot went.
            EXPECT_EQ(InWindow(*hs[static_cast<size_t>(pass.obstacle)], pass.time), !planned);
        }
        if (c.randomSkips + c.row.IgnoreOrderedObstacleCount > 0) {
            // Ordered skips are the first obstacles; the bot passes them without stopping.
            for (const Pass& pass : p) EXPECT_GE(pass.obstacle, c.row.IgnoreOrderedObstacleCount);
        }
    }
}

// ---- the timing error ----

TEST_F(BotRaceTest, TheTimingErrorIsDrawnPerObstacleWithinItsShareOfThatObstaclesCycle) {
    // Long and short cycles in turn: an error in seconds kept from a long cycle would not fit a short
    // one. Half the obstacles draw no error and must then have none.
    BotLevelSettings s = Row(L::Level1);
    s.ObstacleTimingErrorProbability = 0.5f;
    // The share allows up to 0.625 s on a 2.5 s cycle but just 0.125 s on a 0.5 s one, so an error
    // carried over from a long cycle would break the bound checked below.
    s.ObstacleTimingError = 0.25f;
    Rows({s});
    std::vector<TestObstacle> list;
    for (int i = 0; i < 16; ++i)
        list.push_back({20.0f + 12.0f * static_cast<float>(i), i % 2 ? 0.5f : 2.5f, {{false, 0.1f, 0.4f}}});
    const auto hs = Obstacles(list);
    PersScript* bot = Runner("Bot", true, L::Level1);
    StartRace(250.0f);
    ASSERT_TRUE(RunToFinish(*bot));

    const std::vector<Pass>& p = PassesOf(bot);
    ASSERT_EQ(p.size(), list.size());
    int withError = 0, withoutError = 0;
    for (const Pass& pass : p) {
        const ObstacleStateHandler& h = *hs[static_cast<size_t>(pass.obstacle)];
        EXPECT_LE(std::fabs(pass.intervalError), 0.25f * h.AnimationDuration + 1e-5f)
            << "obstacle " << pass.obstacle;
        // The window is tested with the bot's own error applied, since a pass may be outside the
        // unshifted window and still be right for this bot.
        EXPECT_TRUE(InWindow(h, pass.time, pass.intervalError)) << "goes in its shifted window";
        (pass.intervalError != 0.0f ? withError : withoutError) += 1;
    }
    // About eight of the sixteen obstacles should land on each side; asking for more than three
    // allows an uneven draw but still shows that both outcomes occur.
    EXPECT_GT(withError, 3);
    EXPECT_GT(withoutError, 3);
}

// An error shifts the window, and the part beyond the cycle is cut off: 0.2..0.5 shifted by 0.3 is
// 0.5..0.8, which leaves 0.5..0.6. Shifted by 0.5 it is 0.7..1.0, wholly past the end, and the bot
// is expected in the last tenth of the cycle, 0.54..0.6. A window pushed below zero opens in the
// first tenth, 0..0.06.
TEST_F(BotRaceTest, AWindowPushedAgainstOrPastTheCycleEndStillOpens) {
    // A 0.6 s cycle; the error comes from the distance rule, so it is exact.
    const struct {
        float start, end, error;
        float firstSafe, lastSafe;
    } cases[] = {
        {0.2f, 0.5f, 0.3f, 0.5f, 0.6f},
        {0.2f, 0.5f, 0.5f, 0.54f, 0.6f},
        {0.2f, 0.5f, 2.0f, 0.54f, 0.6f},
        {0.0f, 0.1f, -0.4f, 0.0f, 0.06f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "window " << c.start << ".." << c.end << " error " << c.error);
        Reset();
        BotLevelSettings s = Row(L::Level3);
        s.UseDistanceDependentTimingErrors = true;
        // Equal smallest and largest offsets leave the draw one outcome, and the distance range of
        // -1000 to 1000 m covers any gap possible on this 110 m track.
        s.TimingErrors = {{-1000.0f, 1000.0f, c.error, c.error}};
        Rows({s});
        Obstacles(Spread(4, 0.6f, {{false, c.start, c.end}}));
        PersScript* bot = Runner("Bot", true, L::Level3);
        StartRace(110.0f);
        ASSERT_TRUE(RunToFinish(*bot, 60.0f)) << "a window past the cycle must not freeze the bot";
        ASSERT_EQ(PassesOf(bot).size(), 4u);
        for (const Pass& pass : PassesOf(bot)) {
            EXPECT_GE(pass.time, c.firstSafe - 1e-4f);
            EXPECT_LE(pass.time, c.lastSafe + 1e-4f);
        }
    }
}

// ---- perfect play, chases ----

TEST_F(BotRaceTest, AfterThreeEntriesIntoTheSameStartZoneTheBotWaitsWithNoExtraWaitAndNoErrors) {
    // Probabilities of 1 and an equal minimum and maximum wait make every imperfection certain, so
    // a zero on the third entry comes from perfect play and not from a lucky draw.
    BotLevelSettings s = Row(L::Idiot);
    s.MinExtraWaitInSafeZone = s.MaxExtraWaitInSafeZone = 1.5f;
    s.ObstacleTimingErrorProbability = 1.0f;
    s.ObstacleTimingError = 0.3f;
    s.SafeZonePositionErrorProbability = 1.0f;
    s.SafeZonePositioningErrorMin = -1.0f;
    s.SafeZonePositioningErrorMax = -0.5f;
    Rows({s});
    const auto hs = Obstacles(Spread(1));
    PersScript* bot = Runner("Bot", true, L::Idiot);
    StartRace(100.0f);
    BotController& b = bot->bot;
    // The try is counted on entering, so the third entry already waits perfectly.
    for (int entry = 1; entry <= 3; ++entry) {
        SCOPED_TRACE(::testing::Message() << "entry " << entry);
        // Allows 600 frames, or 10 s, to reach the zone; the assertion after the loop tells
        // arrival from running out of time.
        int guard = 0;
        while (b.BotState != EBotState::InStartSafeZone && guard++ < 600) Frame();
        ASSERT_EQ(b.BotState, EBotState::InStartSafeZone);
        Frame();
        const bool perfect = entry == 3;
        EXPECT_EQ(b.TryCount[0], entry);
        EXPECT_EQ(b.NextExtraWaitTimer > 0.0f, !perfect);
        EXPECT_EQ(b.CurrentIntervalError == 0.0f, perfect);
        EXPECT_EQ(b.CurrentSafePositionError == 0.0f, perfect);
        // After the third entry the bot is left alone, so it can go through the obstacle and give
        // the pass checked at the end.
        if (!perfect) {
            // Knocked back before the obstacle, as after a hit; the list restarts with its tries.
            bot->SetNewOverallDistanceImmediately(5.0f);
            b.RecalculateBotPosition();
        }
    }
    ASSERT_TRUE(RunToFinish(*bot));
    ASSERT_FALSE(PassesOf(bot).empty());
    // Takes the last pass and applies no error: perfect play has to hit the real window.
    EXPECT_TRUE(InWindow(*hs[0], PassesOf(bot).back().time));
}

// The limits follow from the row and the track. The extra wait is 8 s, so a bot that keeps it is
// still there after 0.5 + 3 s. One that drops it but still needs a window waits at most about one
// 1 s cycle, hence 1.1 s, while one that ignores the timers has 0.1 s, about six frames.
TEST_F(BotRaceTest, ABotWaitingAtAnObstacleThePlayerHasPassedRunsOnOrStopsWaiting) {
    const struct {
        const char* name;
        bool chase, ignoreTimers, playerPassed;
        float leavesWithin;  // seconds after the player passed; 0: still waiting after 3 s
    } cases[] = {
        {"chase ignoring timers runs on at once", true, true, true, 0.1f},
        {"chase without ignoring drops the extra wait", true, false, true, 1.1f},
        {"no chase keeps the extra wait", false, false, true, 0.0f},
        {"the player not past keeps it waiting", true, true, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        BotLevelSettings s = Row(L::Normal);
        s.MinExtraWaitInSafeZone = s.MaxExtraWaitInSafeZone = 8.0f;
        s.ChasePlayerIfHeFinishedObstacle = c.chase;
        s.ChaseIgnoringTimers = c.ignoreTimers;
        Rows({s});
        Obstacles(Spread(2));
        PersScript* player = Runner("Player", false);
        PersScript* bot = Runner("Bot", true, L::Normal);
        StartRace(100.0f);
        // StartRace leaves the player held down and running; letting go keeps it near the start,
        // so that it passes the obstacle when the case says so and not by itself.
        player->TouchUp();
        int guard = 0;
        while (bot->bot.BotState != EBotState::InStartSafeZone && guard++ < 600) Frame();
        ASSERT_EQ(bot->bot.BotState, EBotState::InStartSafeZone);
        Seconds(0.5f);
        // The first obstacle spans 20 to 22 m, so 25 m is past it and still short of the second at
        // 35 m.
        if (c.playerPassed) player->SetNewOverallDistanceImmediately(25.0f);  // past the first obstacle
        float waited = 0.0f;
        // Ends as soon as the bot either leaves the waiting state or moves on to the next
        // obstacle, as both count as no longer waiting here.
        while (bot->bot.currentObstacleIndex == 0 && bot->bot.BotState == EBotState::InStartSafeZone &&
               waited < 3.0f) {
            Frame();
            waited += kDt;
        }
        if (c.leavesWithin > 0.0f) {
            EXPECT_LT(waited, c.leavesWithin);
        } else {
            EXPECT_GE(waited, 3.0f);
        }
    }
}

// The player is put at 40 m and stands. A bot waiting before the obstacle at 20 m is over 20 m
// behind and chases; before the one at 35 m it is less than 10 m behind, so the chase is off and
// the 5 s extra wait applies again.
TEST_F(BotRaceTest, ABotThisFarBehindThePlayerChasesAndPlaysPerfectly) {
    BotLevelSettings s = Row(L::AlmostPerfect);
    s.MinExtraWaitInSafeZone = s.MaxExtraWaitInSafeZone = 5.0f;
    s.ChaseByDistanceThreshold = true;
    s.DistanceToStartChase = -10.0f;
    Rows({s});
    const auto hs = Obstacles(Spread(3));
    PersScript* player = Runner("Player", false);
    PersScript* bot = Runner("Bot", true, L::AlmostPerfect);
    StartRace(100.0f);
    player->SetNewOverallDistanceImmediately(40.0f);
    player->TouchUp();
    // More than 10 m behind: no extra wait on the first obstacle; close to the player it waits again.
    int guard = 0;
    while (PassesOf(bot).empty() && guard++ < 60 * 3) Frame();
    ASSERT_EQ(PassesOf(bot).size(), 1u);
    EXPECT_TRUE(InWindow(*hs[0], PassesOf(bot)[0].time));
    guard = 0;
    while (bot->bot.BotState != EBotState::InStartSafeZone && guard++ < 600) Frame();
    // Longer than the 1 s cycle: a window has opened in the meantime, so the bot is held back by
    // its extra wait and not by the obstacle.
    Seconds(1.5f);
    EXPECT_EQ(PassesOf(bot).size(), 1u) << "at the second obstacle, 5 m behind, it waits its extra wait";
}

// ---- random stops ----

TEST_F(BotRaceTest, ARandomStopCheckSchedulesAStopWhenItsDrawIsAboveTheProbability) {
    // The probability works as a threshold that a draw has to exceed, so 1 gives no stops and 0
    // gives a stop at every check. Raising the value makes stops rarer.
    const struct {
        float probability;
        float minShare, maxShare;  // of the checks that schedule a stop
    } cases[] = {{0.5f, 0.35f, 0.65f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "probability " << c.probability);
        Reset();
        BotLevelSettings s = Row(L::Stupid);
        s.EnableRandomStop = true;
        s.RandomStopCheckInterval = 0.25f;
        s.RandomStopProbability = c.probability;
        s.RandomStopDurationMin = s.RandomStopDurationMax = 0.1f;
        Rows({s});
        // Reaching 5000 m within the 60 s measured below would take over 83 m/s, so waiting at an
        // obstacle does not mix with the random stops.
        Obstacles({{5000.0f, 1.0f, {{false, 0.2f, 0.4f}}}});  // a long run towards one far obstacle
        PersScript* bot = Runner("Bot", true, L::Stupid);
        StartRace(6000.0f);
        const BotController& b = bot->bot;
        int checks = 0, stops = 0, releasedWhileStopping = 0, stoppingFrames = 0;
        float lastTimer = 0.0f;
        for (int i = 0; i < 60 * 60; ++i) {
            const float lastStop = b.NextRandomStopDuration;
            Frame();
            // The check itself is not visible from outside; a timer lower than in the frame before
            // shows that it started over.
            if (b.RandomStopTimer < lastTimer) ++checks;
            // Counts the change from no stop to a stop, so one that lasts several frames is
            // counted once.
            if (b.NextRandomStopDuration > 0.0f && lastStop <= 0.0f) ++stops;
            if (b.NextRandomStopDuration > 0.0f) {
                ++stoppingFrames;
                releasedWhileStopping += bot->mouseHolded ? 0 : 1;
            }
            lastTimer = b.RandomStopTimer;
        }
        ASSERT_GT(checks, 50);
        const float share = static_cast<float>(stops) / static_cast<float>(checks);
        EXPECT_GE(share, c.minShare);
        EXPECT_LE(share, c.maxShare);
        EXPECT_EQ(releasedWhileStopping, stoppingFrames) << "a bot in a random stop lets go";
    }
}

// ---- planned fails that have nothing to fail against ----

TEST_F(BotRaceTest, APlannedFailOnAnObstacleWithoutAnUnsafeMomentStillGoesThrough) {
    // With three fails planned on three obstacles, each pass is a planned one. Where no usable
    // window exists the bot should go within 0.05 s, three frames; with a window over the whole
    // cycle it may look for an unsafe moment for about one cycle before it goes.
    const struct {
        const char* name;
        std::vector<ObstacleTiming> windows;
        float maxWait;  // seconds from the waiting point to going
    } cases[] = {
        {"no windows: always safe", {}, 0.05f},
        {"a window over the whole cycle", {{false, 0.0f, 1.0f}}, 1.1f},
        {"only a risky window the bot may not use", {{true, 0.2f, 0.4f}}, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Rows({WithFails(3)});
        Obstacles(Spread(3, 1.0f, c.windows));
        PersScript* bot = Runner("Bot", true, L::Stupid);
        StartRace(90.0f);
        float waited = 0.0f, longest = 0.0f;
        for (int i = 0; i < 60 * 60 && !bot->levelFinishedB; ++i) {
            Frame();
            // Falls back to zero outside the waiting state, so longest is the longest single wait
            // and not the sum over the obstacles.
            waited = bot->bot.BotState == EBotState::InStartSafeZone ? waited + kDt : 0.0f;
            longest = std::max(longest, waited);
        }
        ASSERT_TRUE(bot->levelFinishedB) << "the bot stood still";
        EXPECT_LE(longest, c.maxWait);
        ASSERT_EQ(PassesOf(bot).size(), 3u);
        for (const Pass& p : PassesOf(bot)) EXPECT_TRUE(p.planned);
    }
}

// ---- the player's side ----

TEST_F(BotRaceTest, ThePlayersRunnerKnowsWhichObstacleItIsIn) {
    // No Rows call is made, so the player's runner is given a null table; its obstacle bookkeeping
    // has to work without one.
    const auto hs = Obstacles(Spread(3));
    PersScript* player = Runner("Player", false);
    StartRace(80.0f);
    std::vector<int> insideOf;
    while (!player->levelFinishedB && insideOf.size() < 100000) {
        const float before = player->overallDistance;  // what the frame's bookkeeping reads
        Frame();
        const BotController& b = player->bot;
        if (!b.isInsideObstacle) continue;
        const int i = IndexOf(b.activeObstacle.Get());
        // Adds an index just when it changes. The expected 0, 1, 2 therefore means each obstacle
        // was entered once and in track order, however many frames it took.
        if (insideOf.empty() || insideOf.back() != i) insideOf.push_back(i);
        EXPECT_GT(before, hs[static_cast<size_t>(i)]->StartDistance);
        EXPECT_LT(before, hs[static_cast<size_t>(i)]->EndDistance);
    }
    EXPECT_EQ(insideOf, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(player->bot.isInsideObstacle);
}

}  // namespace
}  // namespace holdrun::testing
