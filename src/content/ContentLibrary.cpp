/*
 * Finds the content folder, loads it into the library's tables, and can check a folder without
 * changing them. Load logs the problems it meets and gathers them in `errors`; Validate reads the
 * same files into locals, adds checks of its own and returns the list. Both share the path helpers
 * and loaders below. The order matters in both: the progression needs the track count, and the
 * skins and bot pairs are checked against the progression.
 */
#include "content/ContentLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "camera/CameraRigLoader.h"
#include "platform/anim/AnimationClip.h"
#include "platform/data/Localization.h"
#include "platform/data/Log.h"
#include "track/TrackLoader.h"

namespace holdrun {
namespace {

std::filesystem::path BotLevelsFile(const std::filesystem::path& contentDir) {
    return contentDir / "bots" / "bot_levels.json";
}

// A skip count that no track can honour is a mistake; shorter tracks are clamped at run time.
void CheckSkipCounts(const std::vector<BotLevelSettings>& rows,
                     const std::vector<std::optional<TrackData>>& tracks, const std::filesystem::path& file,
                     std::vector<std::string>& problems) {
    // The track with the most obstacles sets the limit: if tracks have 8 and 12, a skip count of
    // 12 passes and 13 is reported. Without a readable track the limit is 0, and any positive
    // count is reported.
    int most = 0;
    for (const auto& t : tracks) {
        if (!t) continue;
        int count = 0;
        // Markers in both the parts and the sets are counted, but only those whose obstacle has a
        // handler.
        for (const auto* list : {&t->parts, &t->sets})
            for (const TrackPartData& part : *list)
                for (const TrackMarkerData& m : part.markers)
                    count += m.obstacle && m.obstacle->handler ? 1 : 0;
        most = std::max(most, count);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const BotLevelSettings& s = rows[i];
        const std::string row = file.string() + ": levels[" + std::to_string(i) + "] (" +
                                std::string(BotDifficultyLevelName(static_cast<int>(s.Level))) + ")";
        if (s.IgnoreOrderedObstacleCount > most)
            problems.push_back(
                row + ".ignoreOrderedObstacleCount: " + std::to_string(s.IgnoreOrderedObstacleCount) +
                " is more than the obstacles of any track (at most " + std::to_string(most) + ")");
    }
}

// A pair that names a skill level without a row leaves that bot with no errors and no waits at
// all: on a table meant to be forgiving it is the hardest bot there is.
void CheckPairsHaveRows(const ProgressionSettings& progression, const std::vector<BotLevelSettings>& rows,
                        const std::filesystem::path& progressionFile, const std::filesystem::path& rowsFile,
                        std::vector<std::string>& problems) {
    // Undefined and NonStop pass without a row; any other level must be found in the table.
    const auto hasRow = [&](int level) {
        const auto l = static_cast<EBotDifficultyLevel>(level);
        return l == EBotDifficultyLevel::Undefined || l == EBotDifficultyLevel::NonStop ||
               std::any_of(rows.begin(), rows.end(), [&](const BotLevelSettings& r) { return r.Level == l; });
    };
    // The list's name goes into the message, so a problem can be traced to its entry, such as
    // difficulty.table[2].left.
    const auto check = [&](const std::vector<BotDifficultySettings>& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i)
            for (const auto& [side, level] :
                 {std::pair{"left", list[i].LeftBotSettings}, std::pair{"right", list[i].RightBotSettings}})
                if (!hasRow(level))
                    problems.push_back(progressionFile.string() + ": difficulty." + name + "[" +
                                       std::to_string(i) + "]." + side + ": " +
                                       std::string(BotDifficultyLevelName(level)) + " has no row in " +
                                       rowsFile.string() + "; that bot would never err");
    };
    check(progression.sequence, "sequence");
    check(progression.table, "table");
}

std::filesystem::path UpgradesFile(const std::filesystem::path& contentDir) {
    return contentDir / "economy" / "upgrades.json";
}

std::filesystem::path EnvironmentsFile(const std::filesystem::path& contentDir) {
    return contentDir / "looks" / "environments.json";
}

std::filesystem::path SkinsFile(const std::filesystem::path& contentDir) {
    return contentDir / "skins" / "skins.json";
}

// The skins, and one for every boss to wear and give; without a readable file, the default skin.
SkinPresetTable LoadSkins(const std::filesystem::path& contentDir, const ProgressionSettings& progression,
                          std::vector<std::string>& problems) {
    const std::filesystem::path file = SkinsFile(contentDir);
    SkinPresetTable t = SkinPresetTable::Load(file, problems);
    for (const LevelsToChange& boss : progression.bosses) {
        // The match is on the exact preset name. A boss without one is reported but stays in the
        // progression.
        const bool known = std::any_of(t.presets.begin(), t.presets.end(), [&](const SkinPreset& p) {
            return p.presetName == boss.skinNameToUnlock;
        });
        if (!known)
            problems.push_back(file.string() + ": skins: no skin is named \"" + boss.skinNameToUnlock +
                               "\", the skin of the boss of level " + std::to_string(boss.levelIndex));
    }
    // Added after the boss check, so the stand-by skin cannot hide a missing one. The returned
    // table has at least one preset.
    if (t.presets.empty()) t.presets.push_back(SkinPreset{.presetName = "Purple Skin", .skinName = "Purple"});
    return t;
}

std::filesystem::path ProgressionFile(const std::filesystem::path& contentDir) {
    return contentDir / "levels" / "progression.json";
}

// The level controller sets this ceiling at every scene start; the table must cover 0 up to it.
constexpr float kMaxDifficulty = 0.6f;

// The progression tables, with each boss's duel track read from the track folder.
ProgressionSettings LoadProgression(const std::filesystem::path& contentDir, int trackCount,
                                    std::vector<std::optional<TrackData>>& duels,
                                    std::vector<std::string>& problems) {
    ProgressionSettings s =
        ProgressionSettings::Load(ProgressionFile(contentDir), trackCount, kMaxDifficulty, problems);
    // The list gets one entry per boss, in the same order, so an index into the bosses also fits
    // the duels. It is cleared first because Load passes in a member that may still hold an
    // earlier load's tracks.
    duels.clear();
    for (const LevelsToChange& boss : s.bosses) {
        // A boss without a duel track still takes an empty entry; skipping it would shift the
        // tracks of the bosses after it.
        if (boss.duelTrack.empty()) {
            duels.emplace_back();
            continue;
        }
        duels.push_back(TrackLoader::LoadFile(contentDir / "tracks" / boss.duelTrack, problems));
    }
    return s;
}

}  // namespace

// The folders come in order of preference. The build's own folder is added even when the program's
// folder is unknown, so the list is never empty, and DefaultDir relies on that when it takes the
// last entry.
std::vector<std::filesystem::path> ContentLibrary::SearchDirs(const std::filesystem::path& programDir) {
    std::vector<std::filesystem::path> dirs;
    if (!programDir.empty()) {
        dirs.push_back(programDir / "content");
        // Normalising works on the text of the path alone and does not need the folder to exist.
        dirs.push_back((programDir / HOLDRUN_INSTALLED_CONTENT_DIR).lexically_normal());
    }
    dirs.emplace_back(HOLDRUN_CONTENT_DIR);  // a build tree run from its source checkout
    return dirs;
}

std::filesystem::path ContentLibrary::DefaultDir() {
    // Taken as given, so a wrong folder is reported rather than passed over.
    if (const char* env = std::getenv("HOLDRUN_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    // On Linux this link points to the running program. If it cannot be read, `ec` is set instead
    // of an exception thrown, and the empty path passed on leaves out both folders that depend on
    // the program.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::vector<std::filesystem::path> dirs =
        SearchDirs(ec ? std::filesystem::path() : program.parent_path());
    // A folder is accepted only if it holds the track list, so an unrelated folder named "content"
    // is passed over.
    for (const std::filesystem::path& dir : dirs)
        if (std::filesystem::is_regular_file(dir / "tracks" / "tracks.json", ec)) return dir;
    // With no match the build's folder is returned all the same, which gives the caller a definite
    // path to load from or report.
    return dirs.back();
}

std::filesystem::path ContentLibrary::CurrentDir() {
    // Before the first Load this searches anew on each call; afterwards it is the folder that was
    // last loaded.
    return loaded ? dir : DefaultDir();
}

void ContentLibrary::Load(const std::filesystem::path& contentDir) {
    dir = contentDir;
    errors.clear();
    tracks = TrackLoader::LoadList(contentDir / "tracks", errors);
    cameraRig = CameraRigLoader::LoadFile(contentDir / "camera" / "rig.json", errors);
    // The tracks and the rig write straight into `errors`, so they are logged here, before
    // anything else is added. The later tables collect into lists of their own, which keeps a
    // problem from being logged twice.
    for (const std::string& e : errors) Log::Error("Content", e);
    std::vector<std::string> upgradeProblems;
    upgrades = UpgradeSettings::Load(UpgradesFile(contentDir), upgradeProblems);
    for (const std::string& e : upgradeProblems) Log::Error("Content", e);
    errors.insert(errors.end(), upgradeProblems.begin(), upgradeProblems.end());
    std::vector<std::string> lookProblems;
    environments = EnvironmentTable::Load(EnvironmentsFile(contentDir), lookProblems);
    for (const std::string& e : lookProblems) Log::Error("Content", e);
    errors.insert(errors.end(), lookProblems.begin(), lookProblems.end());
    std::vector<std::string> progressionProblems;
    // Comes after the track list, whose size it passes on; entries without a valid track count
    // toward that size.
    progression =
        LoadProgression(contentDir, static_cast<int>(tracks.size()), duelTracks, progressionProblems);
    for (const std::string& e : progressionProblems) Log::Error("Content", e);
    errors.insert(errors.end(), progressionProblems.begin(), progressionProblems.end());
    std::vector<std::string> skinProblems;
    // Needs the progression just loaded, because each boss's skin is looked up in the table.
    skins = LoadSkins(contentDir, progression, skinProblems);
    for (const std::string& e : skinProblems) Log::Error("Content", e);
    errors.insert(errors.end(), skinProblems.begin(), skinProblems.end());
    // Track warnings are only logged and do not enter `errors`, whereas Validate returns them
    // among its problems.
    for (const auto& t : tracks)
        if (t)
            for (const std::string& w : t->warnings) Log::Warning("Content", w);
    std::vector<std::string> botProblems;
    std::vector<BotLevelSettings> botRows = ReadBotLevelTable(BotLevelsFile(contentDir), botProblems);
    // The pairs are checked while `botRows` still holds the rows; the next statement moves them
    // into the table.
    CheckPairsHaveRows(progression, botRows, ProgressionFile(contentDir), BotLevelsFile(contentDir),
                       botProblems);
    botLevels = BotLevelTable::Make(std::move(botRows), "bot levels");
    for (const std::string& e : botProblems) Log::Error("Bots", e);
    errors.insert(errors.end(), botProblems.begin(), botProblems.end());
    // Set last: from here on CurrentDir answers with the loaded folder.
    loaded = true;
}

// Appends at the end, so the indices of earlier tracks stay as they were, and returns the new one.
// A later Load replaces the whole list, added tracks included.
int ContentLibrary::AddTrack(TrackData track) {
    tracks.emplace_back(std::move(track));
    return static_cast<int>(tracks.size()) - 1;
}

// The list may hold entries without a track, so a list that is not empty is not enough.
bool ContentLibrary::HasTrack() {
    return std::any_of(tracks.begin(), tracks.end(), [](const auto& t) { return t.has_value(); });
}

std::vector<std::string> ContentLibrary::Validate(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    const auto list = TrackLoader::LoadList(contentDir / "tracks", problems);
    for (const auto& t : list)
        if (t) problems.insert(problems.end(), t->warnings.begin(), t->warnings.end());
    // This also holds for an empty list, so a folder without any tracks gets both this problem and
    // the next.
    if (std::none_of(list.begin(), list.end(), [](const auto& t) { return t.has_value(); }))
        problems.push_back((contentDir / "tracks").string() + ": no valid track");
    // Entries are counted whether or not their track is valid.
    if (list.size() < 2)
        problems.push_back((contentDir / "tracks").string() + ": the level cycle needs at least two tracks");
    const std::vector<std::string> texts = Localization::Check(contentDir / "i18n");
    problems.insert(problems.end(), texts.begin(), texts.end());
    // Called for the problems it reports; the clips themselves are not kept.
    LoadClips(contentDir / "clips", problems);
    const std::vector<BotLevelSettings> rows = ReadBotLevelTable(BotLevelsFile(contentDir), problems);
    CheckSkipCounts(rows, list, BotLevelsFile(contentDir), problems);
    CameraRigLoader::LoadFile(contentDir / "camera" / "rig.json", problems);
    UpgradeSettings::Load(UpgradesFile(contentDir), problems);
    EnvironmentTable::Load(EnvironmentsFile(contentDir), problems);
    // Read only so that faults in the duel tracks are reported; the tracks are dropped on return.
    std::vector<std::optional<TrackData>> duels;
    const ProgressionSettings progression =
        LoadProgression(contentDir, static_cast<int>(list.size()), duels, problems);
    CheckPairsHaveRows(progression, rows, ProgressionFile(contentDir), BotLevelsFile(contentDir), problems);
    LoadSkins(contentDir, progression, problems);
    return problems;
}

}  // namespace holdrun
