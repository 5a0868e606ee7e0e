/*
 * Turns a parsed JSON tree into the progression tables and checks it on the way. Load parses the
 * file and hands the root to Read, which starts from the struct's defaults and passes it through
 * the difficulty reader and then the boss reader. Problems are recorded on the data nodes instead
 * of being thrown, and Load appends the reader's list to the caller's at the end. A bad row is
 * left out and reading goes on, so one run can report several mistakes.
 */
#include "play/ProgressionSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/data/DataReader.h"

namespace holdrun {
namespace {

// The bots' skill level ids in their stored order.
constexpr std::array<std::string_view, 22> kBotLevelNames = {
    "Undefined", "Perfect", "AlmostPerfect", "Normal",  "NotNormal", "Stupid",     "Idiot",  "NonStop",
    "Level0",    "Level1",  "Level2",        "Level3",  "Level4",    "Level5",     "Level6", "Level7",
    "Level8",    "Level9",  "Level10",       "Level11", "NevenWin",  "TutorialBot"};

// Difficulty values the table must place, one apart by this much, from 0 to the ceiling.
constexpr float kCoverageStep = 0.05f;

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// A skill level named as the tables write it; -1, recorded, when it is missing or unknown.
int ReadBotLevel(const DataNode& row, const char* key) {
    const DataNode field = row.Field(key);
    if (!field.Exists()) {
        row.Error(key, "missing, expected a bot skill level name");
        return -1;
    }
    const std::string name = field.AsString();
    // The position in the name list is the id, so "Perfect" gives 1, "Normal" gives 3 and "Level0"
    // gives 8. Reordering the list would renumber the ids.
    for (size_t i = 0; i < kBotLevelNames.size(); ++i)
        if (kBotLevelNames[i] == name) return static_cast<int>(i);
    // The unknown-name message is meant for real strings; a value of another type still ends in
    // -1.
    if (field.IsString())
        field.Error("'" + name + "' is not a bot skill level (Perfect, Normal, Level0, ...)");
    return -1;
}

// One pair of bots; false (recorded) when it cannot be used.
bool ReadPair(const DataNode& row, bool ranged, BotDifficultySettings& out) {
    if (!row.IsObject()) {
        row.Error("expected an object with left and right");
        return false;
    }
    // A fixed pair is chosen by its place in the sequence, so min and max are reported there as
    // unknown fields.
    if (ranged)
        row.RejectUnknownFields({"min", "max", "left", "right"});
    else
        row.RejectUnknownFields({"left", "right"});
    // Caught before the two reads, so an empty row gets one message instead of one for each
    // missing side.
    if (!row.Has("left") && !row.Has("right")) {
        row.Error("empty row: it names no bots (left, right)");
        return false;
    }
    // Both sides are read before either is judged, so two bad names in one row are both reported.
    const int left = ReadBotLevel(row, "left");
    const int right = ReadBotLevel(row, "right");
    bool ok = left >= 0 && right >= 0;
    if (ranged) {
        out.MinWinrate = row.RequireFloat("min", -1.0f, 1.0f);
        out.MaxWinrate = row.RequireFloat("max", -1.0f, 1.0f);
        // The negated comparison also refuses NaN. Equal bounds are refused because a row holds
        // min < d <= max: 0.5 to 0.5 would hold nothing.
        if (!(out.MinWinrate < out.MaxWinrate)) {
            row.Error("max", "is not above min: the row holds no difficulty");
            ok = false;
        }
    }
    // Written even for a bad pair, where an id may be -1; the callers drop the pair when the
    // result is false.
    out.LeftBotSettings = left;
    out.RightBotSettings = right;
    return ok;
}

// Fills the speeds, start and target, then the two lists of pairs, then checks that the table
// covers the difficulties. The values already in the struct serve as fallbacks for absent fields.
void ReadDifficulty(const DataNode& d, float maxDifficulty, ProgressionSettings& s) {
    d.RejectUnknownFields(
        {"increaseSpeed", "decreaseSpeed", "startDifficulty", "targetWinrate", "sequence", "table"});
    s.difficultyIncreaseSpeed = d.OptionalFloat("increaseSpeed", s.difficultyIncreaseSpeed, 0.0f, 1.0f);
    s.difficultyDecreaseSpeed = d.OptionalFloat("decreaseSpeed", s.difficultyDecreaseSpeed, 0.0f, 1.0f);
    s.startDifficulty = d.OptionalFloat("startDifficulty", s.startDifficulty, 0.0f, 1.0f);
    // Singles out a percentage such as 65, which would otherwise get a plain range message, and
    // leaves the default target in place.
    if (const DataNode t = d.Field("targetWinrate"); t.Exists() && t.IsNumber() && t.AsFloat() > 1.0f)
        d.Error("targetWinrate", "is a fraction of races won, 0..1 (0.65 for 65 %)");
    else
        s.targetWinrate = d.OptionalFloat("targetWinrate", s.targetWinrate, 0.0f, 1.0f);

    for (const DataNode row : d.OptionalArray("sequence")) {
        BotDifficultySettings pair;
        if (ReadPair(row, false, pair)) s.sequence.push_back(pair);
    }
    const DataNode table = d.RequireArray("table");
    for (const DataNode row : table) {
        BotDifficultySettings pair;
        if (ReadPair(row, true, pair)) s.table.push_back(pair);
    }
    // A missing table stops here, so the coverage check below does not add a second complaint.
    if (!table.Exists()) return;
    // A difficulty the store can reach with no row leaves the bots at their template skill.
    for (float v = 0.0f; v <= maxDifficulty + 1e-4f; v += kCoverageStep) {
        bool placed = false;
        // The lower bound is open and the upper one closed: with rows -1 to 0.5 and 0.5 to 1, 0.5
        // belongs to the first and 0.55 to the second. A row that must hold 0 therefore needs a
        // min below 0.
        for (const BotDifficultySettings& r : s.table) placed |= r.MinWinrate < v && v <= r.MaxWinrate;
        if (!placed) {
            d.Error("table", "difficulty " + Number(v) + " falls in no row (rows hold min < d <= max)");
            // The first gap is enough; a wide hole would otherwise repeat the message at each
            // step.
            break;
        }
    }
}

// [x, y], or the fallback (recorded when present but malformed).
glm::vec2 ReadVec2(const DataNode& b, const char* key, glm::vec2 fallback) {
    const DataNode f = b.Field(key);
    if (!f.Exists()) return fallback;
    if (!f.IsArray() || f.Size() != 2) {
        f.Error("expected [x, y]");
        return fallback;
    }
    return {f.Element(0).AsFloat(), f.Element(1).AsFloat()};
}

// Bosses keep their file order. Each record is read to its end even after a mistake, then dropped
// as a whole if its track index or skin cannot be used.
void ReadBosses(const DataNode& list, int trackCount, ProgressionSettings& s) {
    for (const DataNode b : list) {
        if (!b.IsObject()) {
            b.Error("expected a boss record object");
            continue;
        }
        b.RejectUnknownFields({"levelName", "levelIndex", "skinNameToUnlock", "duelTrack", "sprite",
                               "spritePos", "spriteScale"});
        LevelsToChange r;
        r.levelName = b.OptionalString("levelName", "");
        // Index 0 lies outside the cycle, so 30 tracks allow 1..29. The floor of 1 keeps the range
        // readable in the message when the list has one track or none.
        const int maxIndex = std::max(trackCount - 1, 1);
        r.levelIndex = b.RequireInt("levelIndex");
        // Starts false for a missing index, which skips the range message for a number that was
        // never given.
        bool ok = b.Has("levelIndex");
        if (ok && (r.levelIndex < 1 || r.levelIndex > maxIndex)) {
            b.Error("levelIndex", "is not a track index of the cycle 1.." + std::to_string(maxIndex));
            ok = false;
        }
        r.skinNameToUnlock = b.RequireString("skinNameToUnlock");
        // Only a field that is present is called empty here.
        if (b.Has("skinNameToUnlock") && r.skinNameToUnlock.empty()) {
            b.Error("skinNameToUnlock", "is empty: the boss needs a skin to wear and to give");
            ok = false;
        }
        r.duelTrack = b.OptionalString("duelTrack", "");
        r.sprite = b.OptionalString("sprite", "");
        r.spritePos = ReadVec2(b, "spritePos", r.spritePos);
        r.spriteScale = ReadVec2(b, "spriteScale", r.spriteScale);
        // The second test also drops a record whose skin read as empty because the field was
        // absent, a case that leaves ok untouched.
        if (ok && !r.skinNameToUnlock.empty()) s.bosses.push_back(std::move(r));
    }
}

}  // namespace

std::string_view ProgressionSettings::BotLevelName(int id) {
    // The bounds test comes before the array access, so the -1 of a failed read gives an empty
    // view. The views point at string literals and stay valid for the whole run.
    return id >= 0 && id < BotLevelCount() ? kBotLevelNames[static_cast<size_t>(id)] : std::string_view();
}

int ProgressionSettings::BotLevelCount() {
    return static_cast<int>(kBotLevelNames.size());
}

ProgressionSettings ProgressionSettings::Read(const DataNode& root, int trackCount, float maxDifficulty) {
    ProgressionSettings s;
    if (!root.IsObject()) {
        root.Error("expected an object with difficulty and bosses");
        return s;
    }
    root.RejectUnknownFields({"difficulty", "bosses"});
    // Bosses are read whether or not the difficulty object exists, so mistakes in both parts show
    // up together.
    if (const DataNode d = root.RequireObject("difficulty"); d.Exists()) ReadDifficulty(d, maxDifficulty, s);
    ReadBosses(root.OptionalArray("bosses"), trackCount, s);
    return s;
}

ProgressionSettings ProgressionSettings::Load(const std::filesystem::path& file, int trackCount,
                                              float maxDifficulty, std::vector<std::string>& problems) {
    DataReader reader;
    ProgressionSettings s;
    if (reader.Load(file)) s = Read(reader.Root(), trackCount, maxDifficulty);
    // Runs after a failed load too, so the caller learns why it got the defaults. Appending keeps
    // problems already gathered from other files.
    problems.insert(problems.end(), reader.Errors().begin(), reader.Errors().end());
    return s;
}

}  // namespace holdrun
