/*
 * Checks that a static key-value store keeps ints, floats and strings in an SQLite file, and how
 * it behaves when that file is missing, damaged, read-only or cut off mid-write. The store and the
 * log are process-wide state, so the fixture resets both around each test and gives each one its
 * own folder. A typical test opens the store, writes, then closes, clears memory and opens again,
 * so that the values it reads must have come from disk. Log lines are captured through a sink, and
 * their exact count is part of what is tested. Two tests fork a child process, once to drop root
 * and once to be killed.
 */
#include "platform/data/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/Log.h"

namespace holdrun {
namespace {

namespace fs = std::filesystem;

// Runs SQL over a separate connection, past the store, to prepare files the store would not write
// itself. Callers use it while the store is closed. A failed ASSERT here returns from this helper
// only, and the calling test carries on with the failure recorded.
void Exec(const fs::path& db, const char* sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. In parameterized tests the name contains a
        // slash, as in "TestName/Garbage", so the path gains a level and create_directories is
        // needed to make both.
        dir = fs::path(::testing::TempDir()) /
              ("holdrun_prefs_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.db";
        // Closing has to come before clearing: DeleteAll on an open store also empties its file,
        // while on a closed one it drops just the values left in memory by an earlier test.
        Preferences::Close();
        Preferences::DeleteAll();
        // Tests count log lines exactly, so a report already made once in an earlier test must be
        // able to appear again here.
        Log::ResetOnce();
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Preferences::Close();
        Preferences::DeleteAll();
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        Log::SetSink(nullptr);
        fs::remove_all(dir);
    }
    void Reopen() {
        Preferences::Close();
        Preferences::DeleteAll();  // in memory only: what follows must come from the file
        Preferences::Open(file);
    }

    fs::path dir, file;
    // Log lines in order of arrival, without their level.
    std::vector<std::string> lines;
};

TEST_F(PreferencesTest, ValuesSurviveCloseAndOpen) {
    Preferences::Open(file);
    ASSERT_TRUE(Preferences::IsOpen());
    Preferences::SetInt("Level", 7);
    Preferences::SetInt("FirstLaunchOf1.3", 1);
    // The two ends of the int range show that nothing is narrowed or wrapped on the way to the
    // file and back.
    Preferences::SetInt("Stars12", INT_MIN);
    Preferences::SetInt("GemsCount", INT_MAX);
    Preferences::SetFloat("botDifficulty", 0.7f);
    // The smallest positive float would turn into 0 if it were rounded or stored as short decimal
    // text.
    Preferences::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    Preferences::SetString("Applied Skin", "Purple Skin");
    Preferences::SetString("", "empty key, text with \"quotes\" and \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88");
    Preferences::SetString("Blank", "");
    // The second write under the same key must replace both value and type, leaving no int row
    // behind to be loaded later.
    Preferences::SetInt("Changes type", 3);
    Preferences::SetString("Changes type", "now a string");
    // Written and then deleted while open, so the deletion itself has to reach the file.
    Preferences::SetInt("Gone", 5);
    Preferences::DeleteKey("Gone");

    Reopen();
    ASSERT_TRUE(Preferences::IsOpen());
    EXPECT_EQ(Preferences::GetInt("Level"), 7);
    EXPECT_EQ(Preferences::GetInt("FirstLaunchOf1.3"), 1);
    EXPECT_EQ(Preferences::GetInt("Stars12"), INT_MIN);
    EXPECT_EQ(Preferences::GetInt("GemsCount"), INT_MAX);
    // Exact equality is intended: a float widened to a double and narrowed again gives back the
    // same float.
    EXPECT_EQ(Preferences::GetFloat("botDifficulty"), 0.7f);
    EXPECT_EQ(Preferences::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Preferences::GetString("Applied Skin"), "Purple Skin");
    EXPECT_EQ(Preferences::GetString(""),
              "empty key, text with \"quotes\" and \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88");
    EXPECT_TRUE(Preferences::HasKey("Blank"));
    EXPECT_EQ(Preferences::GetString("Blank", "x"), "");
    EXPECT_EQ(Preferences::GetString("Changes type"), "now a string");
    EXPECT_FALSE(Preferences::HasKey("Gone"));
    EXPECT_TRUE(lines.empty());

    // The store is open here, so this clears the file too, and the reopen below finds nothing.
    Preferences::DeleteAll();
    Reopen();
    EXPECT_FALSE(Preferences::HasKey("Level"));
    EXPECT_EQ(Preferences::GetInt("Level", 1), 1);
}

TEST_F(PreferencesTest, MissingKeysReadTheirDefaultsSilently) {
    Preferences::Open(file);
    EXPECT_FALSE(Preferences::HasKey("Level"));
    EXPECT_EQ(Preferences::GetInt("Level", 1), 1);
    EXPECT_EQ(Preferences::GetFloat("botDifficulty", 0.7f), 0.7f);
    EXPECT_EQ(Preferences::GetString("Applied Skin", "Purple Skin"), "Purple Skin");
    EXPECT_EQ(Preferences::GetInt("level", 4), 4) << "keys are case-sensitive";
    EXPECT_TRUE(lines.empty());
}

TEST_F(PreferencesTest, WrongTypeReadsDefaultAndIsReportedOncePerKey) {
    Preferences::Open(file);
    Preferences::SetFloat("botDifficulty", 0.9f);
    Preferences::SetString("Applied Skin", "Gold Skin");
    Preferences::SetInt("Level", 3);
    // Three rounds over three keys make nine mismatched reads, yet just three lines are expected,
    // one for each key.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Preferences::GetInt("botDifficulty", -1), -1);
        EXPECT_EQ(Preferences::GetFloat("Applied Skin", -2.0f), -2.0f);
        EXPECT_EQ(Preferences::GetString("Level", "none"), "none");
    }
    ASSERT_EQ(lines.size(), 3u);
    for (const char* key : {"botDifficulty", "Applied Skin", "Level"}) {
        bool found = false;
        // Searching backwards from position 0 can match at the very start only, so this is a
        // starts-with test.
        for (const std::string& line : lines)
            found |= line.rfind("[Preferences]", 0) == 0 && line.find(key) != std::string::npos;
        EXPECT_TRUE(found) << key;
    }
    EXPECT_EQ(Preferences::GetFloat("botDifficulty"), 0.9f) << "the stored value itself is untouched";
}

// One kind of damaged file. The name becomes the test's suffix, and make writes the file at the
// given path. Since make is a plain function pointer, the lambdas below cannot capture anything.
struct BadFile {
    const char* name;
    void (*make)(const fs::path&);
};

class PreferencesBadFileTest : public PreferencesTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PreferencesBadFileTest, IsMovedAsideAndReplacedByAFreshStore) {
    GetParam().make(file);
    // The bytes are read before Open, because Open moves the file away from this path.
    std::ifstream in(file, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    Preferences::Open(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[Preferences]", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_TRUE(Preferences::IsOpen());
    // Some of the bad files hold a row for Level, but nothing is salvaged from them: the fresh
    // store answers with the default.
    EXPECT_EQ(Preferences::GetInt("Level", 1), 1);

    fs::path aside = file;
    // The operator += appends text to the name itself, giving prefs.db.corrupt, where /= would
    // have made a path below prefs.db.
    aside += ".corrupt";
    std::ifstream moved(aside, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(moved)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(kept == original) << "the bad file is kept byte for byte";

    // The replacement must be a working store: the value survives a reopen, and the second open
    // adds no further line.
    Preferences::SetInt("Level", 4);
    Reopen();
    EXPECT_EQ(Preferences::GetInt("Level", 1), 4);
    EXPECT_EQ(lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesBadFileTest,
    ::testing::Values(BadFile{"Garbage",
                              [](const fs::path& f) {
                                  std::ofstream out(f, std::ios::binary);
                                  out << "this is not a database, just some text the size of a header "
                                      << std::string(4096, '\x7f');
                              }},
                      BadFile{"TruncatedHeader",
                              [](const fs::path& f) {
                                  std::ofstream out(f, std::ios::binary);
                                  // The explicit length 16 keeps the closing zero byte of the
                                  // SQLite signature. The signature is therefore valid, but the
                                  // 200 bytes after it are not a usable header.
                                  out << std::string("SQLite format 3\0", 16) << std::string(200, '\xff');
                              }},
                      BadFile{"WrongShape",
                              [](const fs::path& f) {
                                  // A sound database with a table of the expected name but other
                                  // columns, so the damage shows only when the table's shape is
                                  // looked at.
                                  Exec(f,
                                       "CREATE TABLE prefs (name TEXT, amount INTEGER);"
                                       "INSERT INTO prefs VALUES ('Level', 9);");
                              }},
                      // The right names, but a text value column turns every number written into text.
                      BadFile{"TextValueColumn",
                              [](const fs::path& f) {
                                  Exec(f,
                                       "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value TEXT);"
                                       "INSERT INTO prefs VALUES ('Level', 0, 9);");
                              }},
                      BadFile{"NoValueAsStored",
                              [](const fs::path& f) {
                                  // A column with no declared type converts nothing, so the text
                                  // and the blob stay exactly as inserted, under type numbers they
                                  // do not fit.
                                  Exec(f,
                                       "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                                       "INSERT INTO prefs VALUES ('Level', 0, 'nine');"
                                       "INSERT INTO prefs VALUES ('GemsCount', 1, x'00');");
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, EmptyFileAndForeignTablesAreAcceptedAsIs) {
    // Leaves a file of zero bytes, which SQLite takes as a new, empty database rather than a
    // damaged one.
    std::ofstream(file).close();
    Preferences::Open(file);
    EXPECT_TRUE(Preferences::IsOpen());
    Preferences::SetInt("Level", 2);
    Preferences::Close();
    // The extra table must not count as damage, and one unreadable row must not cost the others:
    // Level still loads, unlike in the bad-file cases, where the whole file is set aside.
    Exec(file, "CREATE TABLE other (x); INSERT INTO prefs VALUES ('Bad row', 7, 'x');");
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("Level"), 2);
    EXPECT_FALSE(Preferences::HasKey("Bad row"));
    ASSERT_EQ(lines.size(), 1u) << "a row of an unknown type is reported and skipped";
    EXPECT_NE(lines[0].find("Bad row"), std::string::npos);
}

// A folder the game may not write to: what was saved is read, and one line says nothing is saved.
TEST_F(PreferencesTest, ReadOnlyFolderIsReadAndLeftUnwritten) {
    Preferences::Open(file);
    Preferences::SetInt("Level", 7);
    Preferences::SetString("Applied Skin", "Sphered Skin");
    Preferences::Close();
    ASSERT_TRUE(fs::exists(file));
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root writes anywhere, so the store is opened from a child that has given up root.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is given up first, since after setuid the process would no longer have the
        // right to change it. An ordinary user skips both calls.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        // The fork copied the parent's memory, values included. Clearing it ensures that the reads
        // below are answered from the file.
        Preferences::DeleteAll();
        Preferences::Open(file);
        // Test assertions in the child would not reach the parent, so each failed check sets a bit
        // in the exit code: a wrong level and a wrong log line give 1 + 4 = 5.
        int status = 0;
        if (Preferences::GetInt("Level", 1) != 7) status |= 1;
        if (Preferences::GetString("Applied Skin") != "Sphered Skin") status |= 2;
        if (lines.size() != 1 || lines[0].find("nothing will be saved") == std::string::npos) status |= 4;
        Preferences::SetInt("Level", 8);  // kept in memory
        if (Preferences::GetInt("Level", 1) != 8) status |= 8;
        Preferences::Close();
        // Leaves at once, so the child does not run the fixture's TearDown or the rest of the test
        // program.
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Permissions come back before the child's result is asserted, so that a failure there still
    // lets TearDown delete the folder.
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: level, 2: skin, 4: the one line, 8: in memory, 10: setuid";
    Reopen();
    EXPECT_EQ(Preferences::GetInt("Level", 1), 7) << "the file is as it was";
}

TEST_F(PreferencesTest, FailedWritesAreReportedOnceAndKeptInMemory) {
    Preferences::Open(file);
    Preferences::SetInt("Level", 2);
    Preferences::Close();
    // The trigger makes every insert into prefs fail, imitating a full disk. It is added after
    // Level 2 has been saved, so the file holds a good value to fall back on.
    Exec(file,
         "CREATE TRIGGER full BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'database or disk is full'); "
         "END;");
    Preferences::Open(file);
    Preferences::SetInt("Level", 3);
    Preferences::SetInt("GemsCount", 50);
    EXPECT_EQ(Preferences::GetInt("Level"), 3);
    EXPECT_EQ(Preferences::GetInt("GemsCount"), 50);
    // Two writes failed, but the report is made once for the store, not once per key.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[Preferences]", 0), 0u);
    Reopen();
    EXPECT_EQ(Preferences::GetInt("Level"), 2) << "the file keeps its last good value";
}

TEST_F(PreferencesTest, UnopenableFileLeavesAWorkingMemoryStore) {
    fs::create_directories(file);  // a folder where the file should be
    Preferences::Open(file);
    EXPECT_FALSE(Preferences::IsOpen());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos);
    Preferences::SetInt("Level", 5);
    EXPECT_EQ(Preferences::GetInt("Level"), 5);
}

TEST_F(PreferencesTest, NonFiniteFloatsAreRefused) {
    Preferences::Open(file);
    Preferences::SetFloat("botDifficulty", 0.5f);
    Preferences::SetFloat("botDifficulty", std::numeric_limits<float>::quiet_NaN());
    Preferences::SetFloat("botDifficulty", std::numeric_limits<float>::infinity());
    EXPECT_EQ(lines.size(), 1u);
    Reopen();
    EXPECT_EQ(Preferences::GetFloat("botDifficulty"), 0.5f);
}

// A child process writes rounds of values in a fixed key order, resuming where the last one was
// killed, and is killed at a random moment. The store must then hold exactly the result of some
// prefix of those writes: each key old or new, never torn, and the round cut at a single key.
TEST_F(PreferencesTest, KillDuringWritesLeavesEveryKeyOldOrNew) {
    constexpr int kSlots = 41;  // 40 int keys, then a string long enough to span several pages
    // The text carries its own check: round 27 gives "27:" followed by 6000 times 'b', as 27 % 26
    // is 1. A mix of two rounds cannot match what the leading number predicts.
    auto bigText = [](int round) {
        return std::to_string(round) + ":" + std::string(6000, char('a' + round % 26));
    };
    auto write = [&](int slot, int round) {
        if (slot + 1 < kSlots)
            Preferences::SetInt("k" + std::to_string(slot), round);
        else
            Preferences::SetString("s", bigText(round));
    };
    auto read = [&] {
        std::vector<int> values;
        for (int i = 0; i + 1 < kSlots; ++i)
            values.push_back(Preferences::GetInt("k" + std::to_string(i), -1));
        const std::string text = Preferences::GetString("s");
        // Parsing stops at the colon, which yields the round the string claims to come from. The
        // full text is then rebuilt from it and compared.
        const int round = std::atoi(text.c_str());
        EXPECT_EQ(text, bigText(round)) << "a torn string";
        values.push_back(round);
        return values;
    };

    Preferences::Open(file);
    // Round 0 gives every key a value, so later reads never meet a missing one.
    for (int slot = 0; slot < kSlots; ++slot) write(slot, 0);
    std::vector<int> before = read();
    // SQLite connections must not be carried across a fork, so the parent's is closed before each
    // child starts.
    Preferences::Close();

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMs(1, 25);
    for (int iteration = 0; iteration < 6; ++iteration) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetSink([](ELogLevel, std::string_view) {});
            Preferences::Open(file);
            [[maybe_unused]] const ssize_t sent = ::write(ready[1], "!", 1);
            // Picks up at the first key that is a round behind: with 5, 5, 4, 4 it goes on with
            // round 5 at slot 2. If all keys are equal, slot reaches kSlots and the loop starts
            // the next round.
            int round = before[0];
            int slot = 0;
            while (slot < kSlots && before[size_t(slot)] == round) ++slot;
            for (int writes = 0; writes < 10000000; ++writes) {
                if (slot == kSlots) {
                    slot = 0;
                    ++round;
                }
                write(slot++, round);
            }
            ::_exit(0);
        }
        char signal = 0;
        // Blocks until the child has opened the store, so the random delay is not spent on process
        // start-up.
        EXPECT_EQ(::read(ready[0], &signal, 1), 1);  // the kill lands while writes are under way
        ::close(ready[0]);
        ::close(ready[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(child, SIGKILL);
        // Waits until the child is really gone, and its file locks with it, before the parent
        // opens the same file.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the kill ended the child, rather than the child finishing its loop or
        // failing earlier.
        ASSERT_TRUE(WIFSIGNALED(status));

        lines.clear();
        Preferences::Open(file);
        ASSERT_TRUE(Preferences::IsOpen());
        // Recovering from an interrupted write must be silent. The message is evaluated on failure
        // only, so front() is not called on an empty list.
        EXPECT_TRUE(lines.empty()) << lines.front();
        const std::vector<int> after = read();
        for (size_t i = 0; i < after.size(); ++i) {
            // Slot 0 is written first in each round and so is furthest ahead; any other key is
            // level with it or one round behind.
            EXPECT_TRUE(after[i] == after[0] || after[i] == after[0] - 1) << "key " << i;
            if (i > 0) {
                // Values may step down once along the key order but not rise again: 5, 5, 4 is a
                // valid prefix, while 5, 4, 5 would mean a later write survived and an earlier one
                // was lost.
                EXPECT_LE(after[i], after[i - 1]) << "key " << i;
            }
            EXPECT_GE(after[i], before[i]) << "key " << i << " lost a committed write";
        }
        // The next child resumes from this state, and the next check measures lost writes against
        // it.
        before = after;
        Preferences::Close();
    }
    // Guards against passing without real work: if the children had hardly written anything, the
    // checks above would hold trivially.
    EXPECT_GT(before[0], 1) << "the children must have got through some rounds";
}

}  // namespace
}  // namespace holdrun
