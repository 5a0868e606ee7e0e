/*
 * Feeds the game damaged saves and content and checks that it stays playable or names the problem
 * exactly. Preferences are spoiled in a running simulation that is then restarted; content is
 * spoiled in a temporary copy of the default folder, which goes through ContentLibrary::Validate
 * for the messages and ContentLibrary::Load for play. The loader tests need no simulation and call
 * TrackLoader directly. Since preferences and content are reached through static calls, the order
 * matters: damage first, then load or restart, then play.
 */
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "RaceFixture.h"
#include "platform/core/Time.h"
#include "platform/data/SavedCount.h"
#include "track/TrackLoader.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {
namespace {

namespace fs = std::filesystem;

// Tests that loop over several cases call TearDown and SetUp at the top of each round, because the
// framework does so once per test and a case must not inherit the simulation of the one before.
class BadInputTest : public RaceFixture {
  protected:
    // Runs the game until scene 1 is active, applies the damage there, restarts and returns the
    // manager of the game scene entered afterwards. Spoiling before the restart lets the new run
    // meet the bad values.
    GameManager& EnterAfter(const std::function<void()>& spoil) {
        Start(SimPolicy::Hold);
        while (sim->engine().activeSceneIndex() != 1) sim->Frame();
        spoil();
        // Looked up through the static pointer at this moment, since no manager reference is held
        // from before the frames above.
        GameManager::gameManager->RestartForTrueGame();
        return EnterGameScene();
    }
};

TEST_F(BadInputTest, StoredLevelKeysOutOfRangeStayInsideTheTrackList) {
    // Zero, negative and too large values for the stored keys. Whatever is stored, the index
    // chosen must lie between 1 and maxCycledLevel.
    struct Case {
        const char* key;
        int value;
    } cases[] = {{"Cycled Saved Level", 0}, {"Cycled Saved Level", -3}, {"Cycled Saved Level", 99},
                 {"Cycled Level", 0},       {"True Saved Level", -5},   {"Level", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
        TearDown();
        SetUp();
        GameManager& gm = EnterAfter([&] { Preferences::SetInt(c.key, c.value); });
        EXPECT_GE(gm.trackIndex, 1);
        EXPECT_LE(gm.trackIndex, gm.maxCycledLevel);
        // Stops this test if no track was set up, as the frames below would then say nothing about
        // the stored value.
        ASSERT_TRUE(gm.thisTrackParentScript);
        // 300 frames, five seconds at 60 a second, so that trouble which shows up after entering
        // the scene is caught too.
        for (int i = 0; i < 60 * 5; ++i) sim->Frame();
        EXPECT_TRUE(GameManager::gameManager->gameStarted);
    }
}

TEST_F(BadInputTest, TimeScaleZeroOrMissingKeepsTimeAndPhysicsRunning) {
    // A stored 0 and an absent key are different inputs, yet both must end at a time scale of 1.
    // Taken literally, 0 would freeze game time, and physics with it.
    for (bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "missing" : "zero");
        TearDown();
        SetUp();
        EnterAfter([&] {
            if (erase)
                Preferences::DeleteKey("Time Scale");
            else
                Preferences::SetInt("Time Scale", 0);
        });
        sim->Frame();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_GT(Time::fixedDeltaTime(), 0.0f);
    }
}

TEST_F(BadInputTest, WronglyTypedSavedLevelReadsAsDefault) {
    // The key holds text where a number is read; the level then falls back to 1 and the text is
    // not parsed.
    GameManager& gm = EnterAfter([] { Preferences::SetString("Level", "seven"); });
    EXPECT_EQ(gm.level, 1);
}

// A straight part of `count` points a centimetre apart.
std::string ManyPoints(int count) {
    std::string points;
    // The comma goes before each point but the first, as JSON allows none at the end of an array.
    for (int i = 0; i < count; ++i) points += (i ? ",[0,0," : "[0,0,") + std::to_string(i * 0.01) + "]";
    return R"({"name": "x", "parts": [{"points": [)" + points + R"(]}], "finish": {"distance": 1}})";
}

TEST(TrackLoaderTest, ProblemsNameTheFileAndTheField) {
    // Kept in a named string because the table stores a pointer into it; a temporary would be gone
    // before the loop reads it.
    const std::string tooManyPoints = ManyPoints(5001);
    // Each text is rejected, and message must occur in the first error reported. Paths count from
    // zero, so parts[0].points[1][2] is the z of the second point. The misspelt "distnace" is
    // deliberate and shows that unknown fields are refused. The finish is measured along the last
    // part: 45 m fails with parts of 10 and 40 m although they add up to 50. The three points at
    // 0, 9000 and -9000 run 9000 + 18000 = 27000 m.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"not json", "t.json: line 1, column 2: invalid JSON"},
        {"[1]", "t.json: expected an object, found an array"},
        {R"({"parts": [], "finish": {"distance": 1}})", "t.json: name: missing"},
        {R"({"name": "x", "parts": [], "finish": {"distance": 0}})",
         "t.json: parts: a track needs at least one part"},
        {R"({"name": "x", "parts": [3], "finish": {"distance": 1}})",
         "t.json: parts[0]: expected an object, found 3"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]]}], "finish": {"distance": "far"}})",
         "t.json: finish.distance: expected a number, found a string"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,"a",10]]}], "finish": {"distance": 1}})",
         "t.json: parts[0].points[1][1]: expected a number, found a string"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0]]}], "finish": {"distance": 1}})",
         "t.json: parts[0].points: a part needs at least two points"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,0.1]]}], "finish": {"distance": 1}})",
         "t.json: parts[0].points: the points are too close together to make a path"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]], "end": {"position": [0,0,10], "forward": [0,0,0]}}],
             "finish": {"distance": 1}})",
         "t.json: parts[0].end.forward: must not be zero"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]], "markers": [{"obstacle": {"kind": "blade"}}]}],
             "finish": {"distance": 1}})",
         "t.json: parts[0].markers[0].distance: missing"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]], "markers": [{"distance": 30}]}],
             "finish": {"distance": 1}})",
         "t.json: parts[0].markers[0].distance: 30 m lies past the end of its part, which is 10 m long"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]], "markers": [{"distance": 6}, {"distance": 2}]}],
             "finish": {"distance": 1}})",
         "t.json: parts[0].markers[1].distance: 2 m lies before the marker above it, at 6 m"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]]}], "sets": [{"points": [[0,0,0],[0,0,4]],
             "markers": [{"distance": 4.5}]}], "finish": {"distance": 1}})",
         "t.json: sets[0].markers[0].distance: 4.5 m lies past the end of its part, which is 4 m long"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]],
             "offsets": [{"startDistance": 5, "endDistance": 12.25, "endPosOffset": [1,0,0]}]}], "finish": {"distance": 1}})",
         "t.json: parts[0].offsets[0].endDistance: 12.25 m lies past the end of its part, which is 10 m "
         "long"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]], "markers": [{"distnace": 3}]}],
             "finish": {"distance": 1}})",
         "t.json: parts[0].markers[0].distnace: unknown field"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]],
             "offsets": [{"startDistance": 5, "endDistance": 2, "endPosOffset": [1,0,0]}]}], "finish": {"distance": 1}})",
         "t.json: parts[0].offsets[0].endDistance: lies before startDistance"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]]}], "finish": {"distance": 500}})",
         "t.json: finish.distance: 500 m lies past the end of its part, which is 10 m long"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]]}, {"points": [[0,0,0],[0,0,40]]}],
             "finish": {"distance": 45}})",
         "t.json: finish.distance: 45 m lies past the end of its part, which is 40 m long"},
        // Far points would cost a level minutes and gigabytes, and past 1e38 make its length infinite.
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,1e7]]}], "finish": {"distance": 1}})",
         "t.json: parts[0].points[1][2]: 10000000 is out of range [-10000, 10000]"},
        {R"({"name": "x", "parts": [{"points": [[-3e38,0,0],[3e38,0,0]]}], "finish": {"distance": 1}})",
         "t.json: parts[0].points[0][0]: -3e+38 is out of range [-10000, 10000]"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,9000],[0,0,-9000]]}], "finish": {"distance": 1}})",
         "t.json: parts: the points run 27000 m, over the limit of 5000 m"},
        {tooManyPoints.c_str(), "t.json: parts[0].points: 5001 points, over the limit of 5000"},
        {R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]], "end": {"position": [0,2e4,10], "forward": [0,0,1]}}],
             "finish": {"distance": 1}})",
         "t.json: parts[0].end.position[1]: 20000 is out of range [-10000, 10000]"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(TrackLoader::Parse("t.json", c.text, errors).has_value()) << c.text;
        // Must hold before front() is called, which is undefined on an empty vector.
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    }
    // A fresh list, so that the check for no errors is not upset by the loop above.
    std::vector<std::string> errors;
    // An unknown kind's settings are left unread (the kind is skipped), and a far-flung direction
    // still normalises.
    const auto good = TrackLoader::Parse("t.json", R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]],
        "end": {"position": [0,0,10], "forward": [3e38, 0, 0]},
        "markers": [{"distance": 4, "obstacle": {"kind": "future kind", "settings": {"anyName": 1}}}]}],
        "finish": {"distance": 5}})",
                                         errors);
    ASSERT_TRUE(good.has_value()) << (errors.empty() ? "" : errors.front());
    EXPECT_TRUE(errors.empty());
    // 3e38 fits in a float but its square does not, so a plain float length would be infinite and
    // the direction would come out as zero.
    EXPECT_EQ(good->parts[0].endForward, glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST(TrackLoaderTest, ListKeepsItsOrderAndLeavesAnEmptySlotForEachBadEntry) {
    // The process id in the name keeps test runs side by side out of each other's folders;
    // clearing it first removes leftovers from an earlier run with the same id.
    const fs::path dir = fs::temp_directory_path() / ("holdrun-tracks-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadList reads it. The list mixes a path out of the folder, a usable file, a
    // number and a file that does not exist.
    std::ofstream(dir / "tracks.json") << R"({"tracks": ["../outside.json", "good.json", 5, "gone.json"]})";
    std::ofstream(dir / "good.json")
        << R"({"name": "x", "parts": [{"points": [[0,0,0],[0,0,10]]}], "finish": {"distance": 5}})";

    std::vector<std::string> errors;
    const auto list = TrackLoader::LoadList(dir, errors);
    // Four entries give four slots. Dropping the bad ones would move good.json from index 1 to 0,
    // and a track is picked by its index.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[0].has_value());
    EXPECT_TRUE(list[1].has_value());
    EXPECT_FALSE(list[2].has_value());
    EXPECT_FALSE(list[3].has_value());
    // One error for each bad entry, in list order; the good one adds none.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("tracks.json: tracks[0]: must name a file inside"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("tracks.json: tracks[2]: expected a string, found 5"), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("gone.json: the file does not exist"), std::string::npos) << errors[2];
    fs::remove_all(dir);
}

TEST_F(BadInputTest, ABotPairNamingASkillLevelWithoutARowIsNamed) {
    const fs::path dir = fs::temp_directory_path() / ("holdrun-pairs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(ContentLibrary::DefaultDir(), dir, fs::copy_options::recursive);
    // The input stream closes with this statement, so the same path can be opened for writing two
    // lines on.
    nlohmann::json p = nlohmann::json::parse(std::ifstream(dir / "levels" / "progression.json"));
    p["difficulty"]["table"][0]["right"] = "Level11";  // no row has it
    std::ofstream(dir / "levels" / "progression.json") << p.dump();

    const std::vector<std::string> problems = ContentLibrary::Validate(dir);
    // Exactly one problem: the rest of the copied content is valid, and the changed name is
    // reported once.
    ASSERT_EQ(problems.size(), 1u);
    // The message names both files, the one with the pair and the one that lacks the row, so that
    // either can be corrected.
    EXPECT_EQ(problems[0], (dir / "levels" / "progression.json").string() +
                               ": difficulty.table[0].right: Level11 has no row in " +
                               (dir / "bots" / "bot_levels.json").string() + "; that bot would never err");
    fs::remove_all(dir);
}

TEST_F(BadInputTest, BrokenTrackFileFallsBackToAValidTrackAndFailsValidation) {
    const fs::path dir = fs::temp_directory_path() / ("holdrun-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(ContentLibrary::DefaultDir(), dir, fs::copy_options::recursive);
    // Two mistakes in one file: parts is a number, and finish is left out. The validator has to go
    // on after the first.
    std::ofstream(dir / "tracks" / "meadow_run.json") << R"({"name": "Meadow Run", "parts": 3})";

    const std::vector<std::string> problems = ContentLibrary::Validate(dir);
    ASSERT_EQ(problems.size(), 2u) << "every problem of the file in one pass";
    EXPECT_NE(problems[0].find("meadow_run.json: parts: expected an array, found 3"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("meadow_run.json: finish: missing"), std::string::npos) << problems[1];

    // Loaded before Start, so the simulation plays from the damaged copy. Loading goes on despite
    // the bad file and leaves its slot empty.
    ContentLibrary::Load(dir);
    ASSERT_FALSE(ContentLibrary::Tracks()[1].has_value());
    Start(SimPolicy::Hold);
    GameManager& gm = EnterGameScene();  // track 1 is the first level's
    // The empty slot must be passed over for another track, and the level must then play to its
    // end without getting stuck.
    EXPECT_NE(gm.trackIndex, 1);
    ASSERT_TRUE(gm.thisTrackParentScript);
    const SimLevelResult r = sim->PlayLevel();
    EXPECT_FALSE(r.stuck);
    fs::remove_all(dir);
}

TEST_F(BadInputTest, AFolderWhereAContentFileBelongsIsANamedProblem) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // folder is handed in.
        void (*spoil)(const fs::path& content);
        const char* problem;  // in the validator's report, after the content folder
        // Whether a usable track remains. Losing the list leaves none, while a bad entry beside
        // meadow_run.json or missing English texts still leave something to play.
        bool playable;
    } cases[] = {
        {"entry names the folder itself",
         [](const fs::path& c) {
             std::ofstream(c / "tracks" / "tracks.json") << R"({"tracks": [".", "meadow_run.json"]})";
         },
         "/tracks/.: is a folder, not a file", true},
        {"entry names a folder",
         [](const fs::path& c) {
             fs::create_directory(c / "tracks" / "sub");
             std::ofstream(c / "tracks" / "tracks.json") << R"({"tracks": ["sub", "meadow_run.json"]})";
         },
         "/tracks/sub: is a folder, not a file", true},
        {"track list is a folder",
         [](const fs::path& c) {
             fs::remove(c / "tracks" / "tracks.json");
             fs::create_directory(c / "tracks" / "tracks.json");
         },
         "/tracks/tracks.json: is a folder, not a file", false},
        {"English texts are a folder",
         [](const fs::path& c) {
             fs::remove(c / "i18n" / "English.json");
             fs::create_directory(c / "i18n" / "English.json");
         },
         "/i18n/English.json: is a folder, not a file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const fs::path dir = fs::temp_directory_path() / ("holdrun-folders-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(ContentLibrary::DefaultDir(), dir, fs::copy_options::recursive);
        c.spoil(dir);

        const std::vector<std::string> problems = ContentLibrary::Validate(dir);
        ASSERT_FALSE(problems.empty());
        // Only the first problem is compared, since one folder in the wrong place may lead to
        // others. The text starts with the content folder, which is why the table holds the
        // remainder.
        EXPECT_EQ(problems[0], dir.generic_string() + c.problem);

        // Texts and content are both loaded from the damaged copy, so a folder in place of a file
        // has to be survived by each loader.
        Localization::Load(dir / "i18n", "English");
        ContentLibrary::Load(dir);
        EXPECT_EQ(ContentLibrary::HasTrack(), c.playable);
        // Without a track there is no level to start, so for that case the check ends at HasTrack.
        if (c.playable) {
            Start(SimPolicy::Hold);
            EXPECT_FALSE(sim->PlayLevel().stuck);
        }
        fs::remove_all(dir);
    }
}

// Counters stored at the top of an int: a win and a loss go on, nothing wraps negative.
TEST_F(BadInputTest, CountersAtTheTopOfTheirRangeSaturate) {
    // Each of these starts at INT_MAX, where adding one has no valid int result.
    static constexpr std::string_view kCounters[] = {
        "GemsCount", "True Saved Level", "Level", "WinCount", "LossCount", "sequenialDifficultyIndex"};
    // Holding is expected to win and releasing to lose, so the code that runs after each outcome
    // meets the full counters.
    for (SimPolicy policy : {SimPolicy::Hold, SimPolicy::Release}) {
        SCOPED_TRACE(policy == SimPolicy::Hold ? "a win" : "a loss");
        TearDown();
        SetUp();
        // Stored before Start, so the simulation finds them from its first read.
        for (std::string_view key : kCounters) Preferences::SetInt(key, INT_MAX);
        Start(policy);
        sim->onRaceStart = [](GameManager& gm) { SlowBots(gm, 0.5f); };
        const SimLevelResult r = sim->PlayLevel();
        ASSERT_FALSE(r.stuck);
        EXPECT_EQ(r.result, policy == SimPolicy::Hold ? "win" : "lose");
        // The stored INT_MAX is lowered to SavedCount::kMax on reading, and that is the level the
        // result reports.
        EXPECT_EQ(r.level, SavedCount::kMax) << "read clamped";
        for (std::string_view key : kCounters) {
            const int v = Preferences::GetInt(key, 0);
            EXPECT_GE(v, 0) << key;
            // A key that this outcome did not write still holds INT_MAX, as clamping happens on
            // reading. One that was written again must have stayed at or below the ceiling.
            if (v != INT_MAX) {
                EXPECT_LE(v, SavedCount::kMax) << key << " grew past the ceiling";
            }
        }
    }
}

// A finish close to the end of the last part: runners that pass it run on to the part's end and
// stay there, never back to the part's start.
TEST_F(BadInputTest, RunnersPastTheLastPartsEndStayAtIt) {
    const fs::path dir = fs::temp_directory_path() / ("holdrun-lastpart-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(ContentLibrary::DefaultDir(), dir, fs::copy_options::recursive);
    // The finish lies at 19.5 m of a last part 20 m long, leaving half a metre to run out in.
    std::ofstream(dir / "tracks" / "meadow_run.json") << R"({"name": "Short End",
        "parts": [{"points": [[0,0,0],[0,0,40]]}, {"points": [[0,0,0],[0,0,20]]}],
        "finish": {"distance": 19.5}})";
    ContentLibrary::Load(dir);
    // If the short track were refused, another would be played and the test would prove nothing;
    // the first loading error is printed instead.
    ASSERT_TRUE(ContentLibrary::Tracks()[1].has_value()) << ContentLibrary::Errors().front();
    Start(SimPolicy::Hold);
    GameManager& gm = EnterGameScene();
    ASSERT_EQ(gm.trackIndex, 1);
    // Tested at the top of each frame, so the loop stops reading gm once the handle no longer
    // finds its object.
    const Handle<GameManager> level(&gm);
    // The furthest distance so far for each runner, by its place in persScripts. It starts at 0
    // and is used on the last part only.
    std::vector<float> last(gm.persScripts.size(), 0.0f);
    // At most 20 seconds at 60 frames a second.
    for (int frame = 0; frame < 60 * 20 && level; ++frame) {
        sim->Frame();
        for (size_t i = 0; i < gm.persScripts.size(); ++i) {
            const PersScript* p = gm.persScripts[i].Get();
            // Distances count from the start of a part, so they fall back when a runner passes
            // from part 0 to part 1. Leaving out part 0 keeps that drop from looking like a snap
            // back.
            if (!p || p->thisTrackIndex == 0) continue;
            SCOPED_TRACE(p->persName + " at frame " + std::to_string(frame));
            ASSERT_EQ(p->thisTrackIndex, 1) << "there is no part after the last";
            // The millimetre allows for rounding; a jump to the start of the part would be a drop
            // of almost 20 m.
            ASSERT_GE(p->thisDistance, last[i] - 1e-3f) << "snapped back along the last part";
            EXPECT_LE(p->thisDistance, p->trackLength + 1e-3f);
            last[i] = p->thisDistance;
        }
    }
    EXPECT_TRUE(gm.win || gm.lose);
    // Guards the test itself: if nobody passed 19.5 m, the checks in the loop never met a runner
    // beyond the finish.
    EXPECT_GT(*std::max_element(last.begin(), last.end()), 19.5f) << "someone ran past the finish";
    fs::remove_all(dir);
}

// JSON has no way to write NaN or infinity, and printing them as they are would make the whole
// line unreadable to a parser. Parsing the output here also proves that it is valid JSON.
TEST(SimLevelResultTest, NumbersThatAreNoneArePrintedAsNull) {
    SimLevelResult r;
    r.raceSeconds = std::numeric_limits<float>::quiet_NaN();
    // Key values are held as text: "nan" has to come out as null, and "3" as a number without
    // quotes.
    r.keys = {{"botDifficulty", "nan"}, {"GemsCount", "3"}};
    const nlohmann::json j = nlohmann::json::parse(r.ToJson());
    EXPECT_TRUE(j["race_seconds"].is_null());
    EXPECT_TRUE(j["keys"]["botDifficulty"].is_null());
    EXPECT_EQ(j["keys"]["GemsCount"], 3);
    // Infinity takes the same way as NaN, though a test for NaN alone would let it through.
    r.raceSeconds = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(nlohmann::json::parse(r.ToJson())["race_seconds"].is_null());
}

}  // namespace
}  // namespace holdrun::testing
