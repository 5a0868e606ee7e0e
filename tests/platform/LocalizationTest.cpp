/*
 * Runs the text tables against small JSON files written to a temporary directory, and at the end
 * against the English file that ships with the game. The fixture writes the files and catches log
 * lines through a sink, so the tests check both the text returned and how often a problem is
 * reported. Language, texts and sink are global state, which the fixture puts back after each
 * test. A text is looked up in the chosen language, then in English, and finally answered by its
 * own key.
 */
#include "platform/data/Localization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data/Log.h"

namespace holdrun {
namespace {

namespace fs = std::filesystem;

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        dir = fs::path(::testing::TempDir()) / ("holdrun_i18n_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write("English.json", R"({"Game.Level": "Level", "Game.Win": "You win!", "Game.Next": "Next"})");
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does.
        Log::SetSink(nullptr);
        Localization::SetTexts("English", {});
        fs::remove_all(dir);
    }
    void Write(const char* name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a Load reads it.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string File(const char* name) const { return (dir / name).generic_string(); }

    fs::path dir;
    std::vector<std::string> lines;
};

TEST_F(LocalizationTest, LoadsALanguageOverEnglish) {
    // One good entry and one whose value is a number: the bad entry costs only itself, not the
    // whole file.
    Write("Japanese.json", "{\"Game.Level\": \"\xe3\x83\xac\xe3\x83\x99\xe3\x83\xab\", \"Game.Win\": 3}");
    EXPECT_TRUE(Localization::Load(dir, "Japanese"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Japanese");
    EXPECT_EQ(Localization::Get("Game.Level"), "\xe3\x83\xac\xe3\x83\x99\xe3\x83\xab");
    EXPECT_EQ(Localization::Get("Game.Next"), "Next") << "a text the language lacks comes from English";
    EXPECT_EQ(Localization::Get("Game.Win"), "You win!") << "a bad entry is skipped";
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test.
    EXPECT_EQ(lines[0].rfind("[Localization] " + File("Japanese.json") + ": Game.Win: expected a string", 0),
              0u)
        << lines[0];

    lines.clear();
    EXPECT_TRUE(Localization::Load(dir, "English"));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::Get("Game.Level"), "Level");
    EXPECT_TRUE(lines.empty());
}

TEST_F(LocalizationTest, UnusableLanguagesFallBackToEnglishWithOneLine) {
    Write("Broken.json", "{\"Game.Level\": \"Niveau\",\n \"Game.Win\" \"Gagné\"}");
    Write("List.json", R"(["Game.Level", "Niveau"])");
    struct Case {
        const char* language;
        std::string named;  // the log line names this
    };
    // A file that is missing, malformed or not an object is named by its path. A name with a path
    // in it and an empty name are quoted as given.
    const std::vector<Case> cases = {
        {"French", File("French.json")},
        {"Broken", File("Broken.json") + ": line 2, column"},
        {"List", File("List.json")},
        {"../English", "\"../English\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        lines.clear();
        EXPECT_FALSE(Localization::Load(dir, c.language));
        EXPECT_EQ(Localization::CurrentLanguage(), "English");
        EXPECT_EQ(Localization::Get("Game.Level"), "Level");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("[Localization] ", 0), 0u);
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
    }
}

TEST_F(LocalizationTest, MissingKeyShowsItselfAndIsReportedOnce) {
    ASSERT_TRUE(Localization::Load(dir, "English"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Localization::Get("Shop.OpenAtLevel"), "Shop.OpenAtLevel");
    EXPECT_EQ(Localization::Get("Game.Missing"), "Game.Missing");
    // Four lookups but two keys, so two lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"Shop.OpenAtLevel\""), std::string::npos);

    Localization::SetTexts("Japanese", {{"Game.Level", "L"}});
    EXPECT_EQ(Localization::CurrentLanguage(), "Japanese");
    EXPECT_EQ(Localization::Get("Game.Level"), "L");
    // SetTexts replaces the loaded English too, so a key that English.json has is now missing and
    // adds the third line.
    EXPECT_EQ(Localization::Get("Game.Win"), "Game.Win");
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(LocalizationTest, WithoutEnglishTextsShowTheirKeys) {
    fs::remove(dir / "English.json");
    Write("Japanese.json", R"({"Game.Level": "L"})");
    // A missing English file does not fail the load of another language; it only leaves no
    // fallback.
    EXPECT_TRUE(Localization::Load(dir, "Japanese"));
    EXPECT_EQ(Localization::Get("Game.Level"), "L");
    EXPECT_EQ(Localization::Get("Game.Next"), "Game.Next");
    EXPECT_FALSE(Localization::Load(dir, "English"));
    EXPECT_EQ(Localization::Get("Game.Level"), "Game.Level");
}

TEST_F(LocalizationTest, ShippedEnglishHasTheGamesKeys) {
    ASSERT_TRUE(Localization::Load(fs::path(HOLDRUN_CONTENT_DIR) / "i18n", "English"));
    for (const char* key : {"Game.Level", "Game.2ndPlace", "Game.3rdPlace", "Game.Win", "Game.Lose",
                            "Game.Next", "Game.Restart", "Game.Loading", "Game.HoldToRun"}) {
        // A missing key answers with itself, so any other answer means the text exists.
        EXPECT_NE(Localization::Get(key), key);
    }
    EXPECT_EQ(Localization::Get("Game.Level"), "Level");
    EXPECT_TRUE(lines.empty()) << lines.front();
}

}  // namespace
}  // namespace holdrun
