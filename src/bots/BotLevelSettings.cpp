/*
 * Turns the skill table file into rows, and rows into the table that runners look up. Both steps
 * pass each row through the same check, which repairs values in place and hands each problem to a
 * callback: reading sends it to the row's node in the file, building the table sends it to the
 * log. Rows put together in code therefore meet the same limits as rows from a file. A row's level
 * must be set before the check runs, since its alternatives are compared with it.
 */
#include "bots/BotLevelSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/data/DataReader.h"
#include "platform/data/Log.h"

namespace holdrun {
namespace {

// Longer waits or stops than this leave a bot standing while the race is decided.
constexpr float kMaxWaitSeconds = 10.0f;
// Checked more often than this, random stops would keep a bot from ever moving.
constexpr float kMinRandomStopCheck = 0.25f;
// A wide but finite limit for distances in either direction. It also serves as the upper limit of
// RandomStopCheckInterval, where it counts seconds.
constexpr float kFar = 100000.0f;

// %g drops trailing zeros, so a message reads "10" where std::to_string would give "10.000000". It
// keeps six significant digits, and the longest such text, exponent included, fits well within the
// 32 characters.
std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Brings v into [lo, hi] and reports the old value before changing it. With limits 0..10, a wait
// of 12 is reported and becomes 10, while an infinite one becomes the fallback. The fallback is
// stored unclamped, so callers must pass one that lies within the limits.
void InRange(float& v, float lo, float hi, float fallback, std::string_view field, std::string_view what,
             const BotSettingsProblem& report) {
    // This test has to come first: NaN compares false with both limits, so it would pass the range
    // test below unnoticed.
    if (!std::isfinite(v)) {
        report(field, "is not a number; " + std::string(what) + " of " + Num(fallback) + " is used");
        v = fallback;
    } else if (v < lo || v > hi) {
        report(field, "is " + Num(v) + "; " + std::string(what) + " lies in " + Num(lo) + ".." + Num(hi));
        v = std::clamp(v, lo, hi);
    }
}

// Zero is kept and there is no upper limit; only negative counts are reported and raised to 0.
void NotNegative(int& v, std::string_view field, const BotSettingsProblem& report) {
    if (v >= 0) return;
    report(field, "is " + std::to_string(v) + "; a count is never negative");
    v = 0;
}

// A range whose minimum lies above its maximum is read as the single value of its minimum.
void Ordered(float& lo, float& hi, std::string_view loField, std::string_view hiField,
             const BotSettingsProblem& report) {
    // Both ends must have been through InRange already. With a NaN at either end this comparison
    // is false, and the NaN would then be copied or kept as a limit.
    if (lo <= hi) return;
    report(loField, Num(lo) + " lies above " + std::string(hiField) + " " + Num(hi) + "; the range is empty");
    // The minimum wins: 3..1 becomes 3..3. The report comes before this line because its text
    // still needs the old maximum.
    hi = lo;
}

// The distance limits are the same for each list, but the offset limits come from the caller,
// since an offset is a delay, a position error or a timing error depending on the list. Distances
// may be negative, which stands for a bot behind the player.
void CheckRanges(std::vector<BotDistanceRange>& ranges, std::string_view name, float offsetLo, float offsetHi,
                 const BotSettingsProblem& report) {
    for (size_t i = 0; i < ranges.size(); ++i) {
        BotDistanceRange& r = ranges[i];
        // Names the entry as the struct spells it, for example "DistanceDelays[1].", to which the
        // field is added.
        const std::string at = std::string(name) + "[" + std::to_string(i) + "].";
        // The joined name is a temporary that lives only until this call returns. A callback that
        // wants to keep the field name must copy it, not store the view.
        InRange(r.MinDistance, -kFar, kFar, 0.0f, at + "MinDistance", "a distance", report);
        InRange(r.MaxDistance, -kFar, kFar, 0.0f, at + "MaxDistance", "a distance", report);
        InRange(r.MinOffset, offsetLo, offsetHi, 0.0f, at + "MinOffset", "the value", report);
        InRange(r.MaxOffset, offsetLo, offsetHi, 0.0f, at + "MaxOffset", "the value", report);
        Ordered(r.MinDistance, r.MaxDistance, at + "MinDistance", "MaxDistance", report);
        Ordered(r.MinOffset, r.MaxOffset, at + "MinOffset", "MaxOffset", report);
    }
}

}  // namespace

// Changes s in place and never rejects it; dropping a row is left to the caller. The lists are
// checked even when the flag that enables them is false, so switching a flag on later exposes no
// unchecked values. Each min and max pair is clamped before Ordered sees it, which keeps the
// result inside the limits: whichever end is copied already lies within them.
void CheckBotLevelSettings(BotLevelSettings& s, const BotSettingsProblem& report) {
    InRange(s.MinExtraWaitInSafeZone, 0.0f, kMaxWaitSeconds, 0.0f, "MinExtraWaitInSafeZone", "a wait",
            report);
    InRange(s.MaxExtraWaitInSafeZone, 0.0f, kMaxWaitSeconds, 0.0f, "MaxExtraWaitInSafeZone", "a wait",
            report);
    Ordered(s.MinExtraWaitInSafeZone, s.MaxExtraWaitInSafeZone, "MinExtraWaitInSafeZone",
            "MaxExtraWaitInSafeZone", report);
    InRange(s.ObstacleTimingErrorProbability, 0.0f, 1.0f, 0.0f, "ObstacleTimingErrorProbability",
            "a probability", report);
    InRange(s.ObstacleTimingError, 0.0f, 1.0f, 0.0f, "ObstacleTimingError", "a share of the cycle", report);
    InRange(s.SafeZonePositionErrorProbability, 0.0f, 1.0f, 0.0f, "SafeZonePositionErrorProbability",
            "a probability", report);
    // The error may be negative, as it can shift the position either way, so the lower limit is
    // -kFar and not 0.
    InRange(s.SafeZonePositioningErrorMin, -kFar, kFar, 0.0f, "SafeZonePositioningErrorMin", "a distance",
            report);
    InRange(s.SafeZonePositioningErrorMax, -kFar, kFar, 0.0f, "SafeZonePositioningErrorMax", "a distance",
            report);
    Ordered(s.SafeZonePositioningErrorMin, s.SafeZonePositioningErrorMax, "SafeZonePositioningErrorMin",
            "SafeZonePositioningErrorMax", report);
    NotNegative(s.IgnoreOrderedObstacleCount, "IgnoreOrderedObstacleCount", report);
    NotNegative(s.IgnoreRandomObstacleCount, "IgnoreRandomObstacleCount", report);
    NotNegative(s.FailRandomObstacle, "FailRandomObstacle", report);
    InRange(s.JumpErrorProbability, 0.0f, 1.0f, 0.0f, "JumpErrorProbability", "a probability", report);
    NotNegative(s.MinJumpFailsOnLevel, "MinJumpFailsOnLevel", report);
    for (size_t i = 0; i < s.AlternativeDifficulty.size(); ++i) {
        BotAlternativeDifficulty& a = s.AlternativeDifficulty[i];
        const std::string at = "AlternativeDifficulty[" + std::to_string(i) + "].";
        InRange(a.MinDistanceToPlayer, -kFar, kFar, 0.0f, at + "MinDistanceToPlayer", "a distance", report);
        InRange(a.MaxDistanceToPlayer, -kFar, kFar, 0.0f, at + "MaxDistanceToPlayer", "a distance", report);
        Ordered(a.MinDistanceToPlayer, a.MaxDistanceToPlayer, at + "MinDistanceToPlayer",
                "MaxDistanceToPlayer", report);
        // The enum is backed by int, so a row built in code can carry a number outside the named
        // levels. Only the number is judged here; whether the table has a row for that level can't
        // be known from a single row.
        const int level = static_cast<int>(a.DifficultyLevel);
        if (a.DifficultyLevel == EBotDifficultyLevel::Undefined || level < 0 ||
            level >= kBotDifficultyLevelCount) {
            report(at + "DifficultyLevel", "names no skill row; the entry is never applied");
            // The entry is disabled, not erased, so the entries after it keep the index that
            // messages give them. Find returns null for Undefined.
            a.DifficultyLevel = EBotDifficultyLevel::Undefined;
        } else if (a.DifficultyLevel == s.Level) {
            // Switching to itself would restart the approach on every frame.
            report(at + "DifficultyLevel", "names its own row; the entry is never applied");
            a.DifficultyLevel = EBotDifficultyLevel::Undefined;
        }
    }
    // A delay can't be negative, so its offsets start at 0. Timing errors below use the same size
    // of limit in both directions, since a bot may be early as well as late.
    CheckRanges(s.DistanceDelays, "DistanceDelays", 0.0f, kMaxWaitSeconds, report);
    CheckRanges(s.PositionErrors, "PositionErrors", -kFar, kFar, report);
    CheckRanges(s.TimingErrors, "TimingErrors", -kMaxWaitSeconds, kMaxWaitSeconds, report);
    InRange(s.DistanceToStartChase, -kFar, kFar, 0.0f, "DistanceToStartChase", "a distance", report);
    // The fallback of 3 applies only to a value that isn't finite; an interval of 0 is raised to
    // 0.25 instead. The fallbacks of these four random stop fields repeat the defaults in
    // BotLevelSettings and should change together with them.
    InRange(s.RandomStopCheckInterval, kMinRandomStopCheck, kFar, 3.0f, "RandomStopCheckInterval",
            "the interval in seconds", report);
    InRange(s.RandomStopProbability, 0.0f, 1.0f, 0.5f, "RandomStopProbability", "a probability", report);
    InRange(s.RandomStopDurationMin, 0.0f, kMaxWaitSeconds, 0.5f, "RandomStopDurationMin", "a stop", report);
    InRange(s.RandomStopDurationMax, 0.0f, kMaxWaitSeconds, 2.0f, "RandomStopDurationMax", "a stop", report);
    Ordered(s.RandomStopDurationMin, s.RandomStopDurationMax, "RandomStopDurationMin",
            "RandomStopDurationMax", report);
}

// ---- the table ----

std::shared_ptr<const BotLevelTable> BotLevelTable::Make(std::vector<BotLevelSettings> rows,
                                                         std::string_view source) {
    // The table is filled through a non-const pointer and handed out as a pointer to const, so its
    // rows stay fixed once it is shared.
    auto table = std::make_shared<BotLevelTable>();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The index is the position in `rows`. For rows read from a file it can be lower than the
        // position in the file, because rows left out while reading no longer count; the level
        // name in brackets still identifies the row.
        const std::string row = std::string(source) + ": levels[" + std::to_string(i) + "] (" +
                                std::string(BotDifficultyLevelName(static_cast<int>(rows[i].Level))) + ")";
        CheckBotLevelSettings(rows[i], [&](std::string_view field, std::string_view problem) {
            const std::string line = row + "." + std::string(field) + ": " + std::string(problem);
            // The whole line is part of the key, so two different problems, or the same problem in
            // two rows, are not taken for one another.
            Log::Once(ELogLevel::Warning, "bots:" + line, "Bots", line);
        });
    }
    // The rows may be moved only after the loop, which repairs them in place.
    table->rows = std::move(rows);
    return table;
}

// The pointer leads into the table's own vector, so it is valid only while the table lives. A
// caller that keeps it must also hold the shared pointer from Make.
const BotLevelSettings* BotLevelTable::Find(EBotDifficultyLevel level) const {
    // Make accepts rows whose Level was never set, and without this test such a row would be found
    // for Undefined.
    if (level == EBotDifficultyLevel::Undefined) return nullptr;
    for (const BotLevelSettings& s : rows)
        if (s.Level == level) return &s;
    return nullptr;
}

// ---- reading ----

namespace {

// The position of a name in kBotDifficultyLevelNames is the enum value, so "Normal" at index 3
// gives level 3. The match is exact, including case. The result Undefined covers a failed read as
// well as the literal name "Undefined", which is in the list and so raises no error here.
EBotDifficultyLevel ReadLevel(const DataNode& node, std::string_view key) {
    const std::string name = node.RequireString(key);
    for (int i = 0; i < kBotDifficultyLevelCount; ++i)
        if (kBotDifficultyLevelNames[i] == name) return static_cast<EBotDifficultyLevel>(i);
    // Reports only a string that matches no name; a missing field or one of another type is left
    // to RequireString.
    if (node.Field(key).IsString()) node.Error(key, "\"" + name + "\" is not a bot level");
    return EBotDifficultyLevel::Undefined;
}

// The entries are read without judging their values; limits and order are left to CheckRanges,
// which ReadRow reaches through the check at its end.
std::vector<BotDistanceRange> ReadRanges(const DataNode& row, std::string_view key) {
    std::vector<BotDistanceRange> out;
    for (const DataNode r : row.OptionalArray(key)) {
        r.RejectUnknownFields({"minDistance", "maxDistance", "minOffset", "maxOffset"});
        // The values fill BotDistanceRange by position, so their order must follow the struct's
        // members.
        out.push_back({r.RequireFloat("minDistance"), r.RequireFloat("maxDistance"),
                       r.RequireFloat("minOffset"), r.RequireFloat("maxOffset")});
    }
    return out;
}

// The content file spells a field as the struct does, with a lower-case first letter.
std::string FileField(std::string_view field) {
    // Lowers a capital at the start and after each dot, and leaves other letters alone:
    // "AlternativeDifficulty[1].DifficultyLevel" becomes
    // "alternativeDifficulty[1].difficultyLevel".
    std::string out;
    bool wordStart = true;
    for (char c : field) {
        out += wordStart && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        wordStart = c == '.';
    }
    return out;
}

// Each optional field falls back to the value the new struct already holds, so the defaults are
// written in BotLevelSettings alone. Problems don't stop the reading: the row comes back repaired,
// and the caller looks at its Level to decide whether to keep it.
BotLevelSettings ReadRow(const DataNode& row) {
    // A new field must be added to this list as well as read below, or a file that uses it is
    // reported for an unknown field.
    row.RejectUnknownFields({"level",
                             "useHardObstacleSettings",
                             "minExtraWaitInSafeZone",
                             "maxExtraWaitInSafeZone",
                             "obstacleTimingErrorProbability",
                             "obstacleTimingError",
                             "safeZonePositionErrorProbability",
                             "safeZonePositioningErrorMin",
                             "safeZonePositioningErrorMax",
                             "ignoreOrderedObstacleCount",
                             "ignoreRandomObstacleCount",
                             "failRandomObstacle",
                             "canRunIfObstacleClosed",
                             "useObstacleCutStatus",
                             "jumpErrorProbability",
                             "minJumpFailsOnLevel",
                             "ignorePerfectChase",
                             "useVariableDifficulty",
                             "alternativeDifficulty",
                             "useDistanceDependentDelays",
                             "distanceDelays",
                             "useDistanceDependentPositionErrors",
                             "positionErrors",
                             "useDistanceDependentTimingErrors",
                             "timingErrors",
                             "chaseByDistanceThreshold",
                             "distanceToStartChase",
                             "chasePlayerIfHeFinishedObstacle",
                             "chaseIgnoringTimers",
                             "enableRandomStop",
                             "allowStopInsideObstacle",
                             "randomStopCheckInterval",
                             "randomStopProbability",
                             "randomStopDurationMin",
                             "randomStopDurationMax"});
    BotLevelSettings s;
    s.Level = ReadLevel(row, "level");
    // ReadLevel accepts "Undefined" as a known name, so that case needs its own error here. Other
    // causes of an Undefined level are not reported a second time.
    if (s.Level == EBotDifficultyLevel::Undefined && row.Field("level").IsString() &&
        row.Field("level").AsString() == "Undefined")
        row.Error("level", "Undefined has no skill row");
    s.UseHardObstacleSettings = row.OptionalBool("useHardObstacleSettings", s.UseHardObstacleSettings);
    s.MinExtraWaitInSafeZone = row.OptionalFloat("minExtraWaitInSafeZone", s.MinExtraWaitInSafeZone);
    s.MaxExtraWaitInSafeZone = row.OptionalFloat("maxExtraWaitInSafeZone", s.MaxExtraWaitInSafeZone);
    s.ObstacleTimingErrorProbability =
        row.OptionalFloat("obstacleTimingErrorProbability", s.ObstacleTimingErrorProbability);
    s.ObstacleTimingError = row.OptionalFloat("obstacleTimingError", s.ObstacleTimingError);
    s.SafeZonePositionErrorProbability =
        row.OptionalFloat("safeZonePositionErrorProbability", s.SafeZonePositionErrorProbability);
    s.SafeZonePositioningErrorMin =
        row.OptionalFloat("safeZonePositioningErrorMin", s.SafeZonePositioningErrorMin);
    s.SafeZonePositioningErrorMax =
        row.OptionalFloat("safeZonePositioningErrorMax", s.SafeZonePositioningErrorMax);
    s.IgnoreOrderedObstacleCount =
        row.OptionalInt("ignoreOrderedObstacleCount", s.IgnoreOrderedObstacleCount);
    s.IgnoreRandomObstacleCount = row.OptionalInt("ignoreRandomObstacleCount", s.IgnoreRandomObstacleCount);
    s.FailRandomObstacle = row.OptionalInt("failRandomObstacle", s.FailRandomObstacle);
    s.CanRunIfObstacleClosed = row.OptionalBool("canRunIfObstacleClosed", s.CanRunIfObstacleClosed);
    s.UseObstacleCutStatus = row.OptionalBool("useObstacleCutStatus", s.UseObstacleCutStatus);
    s.JumpErrorProbability = row.OptionalFloat("jumpErrorProbability", s.JumpErrorProbability);
    s.MinJumpFailsOnLevel = row.OptionalInt("minJumpFailsOnLevel", s.MinJumpFailsOnLevel);
    s.IgnorePerfectChase = row.OptionalBool("ignorePerfectChase", s.IgnorePerfectChase);
    s.UseVariableDifficulty = row.OptionalBool("useVariableDifficulty", s.UseVariableDifficulty);
    for (const DataNode a : row.OptionalArray("alternativeDifficulty")) {
        a.RejectUnknownFields({"minDistanceToPlayer", "maxDistanceToPlayer", "difficultyLevel"});
        // An alternative with an unreadable level is still stored, with Undefined, so that the
        // indices in the check's messages match the file.
        s.AlternativeDifficulty.push_back({a.RequireFloat("minDistanceToPlayer"),
                                           a.RequireFloat("maxDistanceToPlayer"),
                                           ReadLevel(a, "difficultyLevel")});
    }
    s.UseDistanceDependentDelays =
        row.OptionalBool("useDistanceDependentDelays", s.UseDistanceDependentDelays);
    s.DistanceDelays = ReadRanges(row, "distanceDelays");
    s.UseDistanceDependentPositionErrors =
        row.OptionalBool("useDistanceDependentPositionErrors", s.UseDistanceDependentPositionErrors);
    s.PositionErrors = ReadRanges(row, "positionErrors");
    s.UseDistanceDependentTimingErrors =
        row.OptionalBool("useDistanceDependentTimingErrors", s.UseDistanceDependentTimingErrors);
    s.TimingErrors = ReadRanges(row, "timingErrors");
    s.ChaseByDistanceThreshold = row.OptionalBool("chaseByDistanceThreshold", s.ChaseByDistanceThreshold);
    s.DistanceToStartChase = row.OptionalFloat("distanceToStartChase", s.DistanceToStartChase);
    s.ChasePlayerIfHeFinishedObstacle =
        row.OptionalBool("chasePlayerIfHeFinishedObstacle", s.ChasePlayerIfHeFinishedObstacle);
    s.ChaseIgnoringTimers = row.OptionalBool("chaseIgnoringTimers", s.ChaseIgnoringTimers);
    s.EnableRandomStop = row.OptionalBool("enableRandomStop", s.EnableRandomStop);
    s.AllowStopInsideObstacle = row.OptionalBool("allowStopInsideObstacle", s.AllowStopInsideObstacle);
    s.RandomStopCheckInterval = row.OptionalFloat("randomStopCheckInterval", s.RandomStopCheckInterval);
    s.RandomStopProbability = row.OptionalFloat("randomStopProbability", s.RandomStopProbability);
    s.RandomStopDurationMin = row.OptionalFloat("randomStopDurationMin", s.RandomStopDurationMin);
    s.RandomStopDurationMax = row.OptionalFloat("randomStopDurationMax", s.RandomStopDurationMax);
    // Must stay last, since it compares the alternatives with s.Level and walks the lists filled
    // above. FileField turns the struct's names into those the file uses.
    CheckBotLevelSettings(
        s, [&](std::string_view field, std::string_view problem) { row.Error(FileField(field), problem); });
    return s;
}

}  // namespace

// Works in two passes: the first collects the usable rows, the second compares the alternatives
// with that finished list. The first pass can't do both, because an alternative may name a row
// further down the file.
std::vector<BotLevelSettings> ReadBotLevelTable(const std::filesystem::path& file,
                                                std::vector<std::string>& problems) {
    std::vector<BotLevelSettings> rows;
    DataReader reader;
    if (reader.Load(file)) {
        const DataNode root = reader.Root();
        root.RejectUnknownFields({"levels"});
        const DataNode levels = root.RequireArray("levels");
        for (size_t i = 0; i < levels.Size(); ++i) {
            const DataNode row = levels.Element(i);
            if (!row.IsObject()) {
                row.Error("expected an object, one skill row");
                continue;
            }
            // Without this test an empty object would go on to ReadRow and be reported for its
            // missing level instead of for being empty.
            if (row.Keys().empty()) {
                row.Error("is an empty row; it names no level and is left out");
                continue;
            }
            BotLevelSettings s = ReadRow(row);
            // ReadRow has already reported why the level is missing, so the row is dropped without
            // another message.
            if (s.Level == EBotDifficultyLevel::Undefined) continue;
            // Keeping the first of two equal levels agrees with Find, which also returns the first
            // match. The repeated row has been read by now, so problems in its other fields are
            // reported too.
            const auto same =
                std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Level == s.Level; });
            if (same != rows.end()) {
                row.Error("level", "repeats the row of " +
                                       std::string(BotDifficultyLevelName(static_cast<int>(s.Level))) +
                                       "; only the first is used");
                continue;
            }
            rows.push_back(std::move(s));
        }
        // An alternative that names a level without a row is never applied.
        for (size_t i = 0; i < levels.Size(); ++i) {
            // Walks the file's nodes and not `rows`, so an error is placed at the entry's own
            // position in the file. Rows left out by the first pass are looked at as well.
            const DataNode row = levels.Element(i);
            const DataNode alternatives = row.OptionalArray("alternativeDifficulty");
            for (size_t k = 0; k < alternatives.Size(); ++k) {
                const DataNode a = alternatives.Element(k);
                const std::string name = a.Field("difficultyLevel").AsString();
                const bool isLevel =
                    std::find(std::begin(kBotDifficultyLevelNames), std::end(kBotDifficultyLevelNames),
                              name) != std::end(kBotDifficultyLevelNames);
                const bool known = std::any_of(rows.begin(), rows.end(), [&](const auto& r) {
                    return BotDifficultyLevelName(static_cast<int>(r.Level)) == name;
                });
                // Names that are no level, and "Undefined", were reported while the row was read.
                // NonStop needs no row because it behaves on its own. What remains is a real
                // level, such as "Level4", that no kept row defines.
                if (isLevel && !known && name != "Undefined" && name != "NonStop")
                    a.Error("difficultyLevel", "\"" + name + "\" has no row in this table");
            }
        }
    }
    // Runs after a failed load too, so the caller gets the reason along with an empty list.
    // Problems already in the caller's list are kept.
    problems.insert(problems.end(), reader.Errors().begin(), reader.Errors().end());
    return rows;
}

}  // namespace holdrun
