/*
 * Keeps one table of texts for the current language and answers lookups by key. Load reads English
 * first and the requested language over it, then moves the finished map into the shared table, so
 * a gap in a translation shows English. Get falls back to the key itself, and SetTexts fills the
 * table from memory. Check reads the language files the same way but only collects problems and
 * leaves the table alone.
 */
#include "platform/data/Localization.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "platform/data/DataReader.h"
#include "platform/data/Log.h"

namespace holdrun {
namespace {

constexpr std::string_view kTag = "Localization";
constexpr std::string_view kEnglish = "English";

// The state that Load, SetTexts and Get share. std::less<> lets Get search by string_view without
// building a std::string.
struct Table {
    std::string language{kEnglish};
    std::map<std::string, std::string, std::less<>> texts;
    std::set<std::string, std::less<>> reportedMissing;
};

Table& TheTable() {
    static Table table;
    return table;
}

// A language name becomes a file name: anything that could leave the folder is not a language.
bool IsPlainName(std::string_view language) {
    // Dots and slashes are not in the set, so ".." and "a/b" are refused, and so is an empty name.
    return !language.empty() && std::all_of(language.begin(), language.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// Reads one language file over `texts`. A file that cannot be used at all returns false with its
// problem; entries that are not texts are skipped, each with its problem in `badEntries`.
bool ReadLanguage(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& texts,
                  std::string& problem, std::vector<std::string>& badEntries) {
    DataReader reader;
    if (!reader.Load(file)) {
        problem = reader.Errors().empty() ? file.generic_string() : reader.Errors().front();
        return false;
    }
    const DataNode root = reader.Root();
    if (!root.IsObject()) {
        problem = file.generic_string() + ": expected an object of key -> text";
        return false;
    }
    for (const std::string& key : root.Keys()) {
        const DataNode entry = root.Field(key);
        if (!entry.IsString()) {
            entry.AsString();  // records "expected a string, found ..."
            continue;
        }
        // Overwrites an entry already in the map, which is how a translation replaces the English
        // text under the same key.
        texts[key] = entry.AsString();
    }
    badEntries.insert(badEntries.end(), reader.Errors().begin(), reader.Errors().end());
    return true;
}

bool ReadLanguage(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& texts,
                  std::string& problem, std::string_view badEntryNote) {
    std::vector<std::string> badEntries;
    const bool read = ReadLanguage(file, texts, problem, badEntries);
    for (const std::string& error : badEntries) Log::Warning(kTag, error + std::string(badEntryNote));
    return read;
}

}  // namespace

bool Localization::Load(const std::filesystem::path& dir, std::string_view language) {
    Table& table = TheTable();
    std::map<std::string, std::string, std::less<>> texts;
    std::string problem;
    const std::filesystem::path englishFile = dir / (std::string(kEnglish) + ".json");

    bool usedRequested = true;
    if (language == kEnglish) {
        if (!ReadLanguage(englishFile, texts, problem, "; the key shows as itself")) {
            Log::Warning(kTag, problem + "; texts show as their keys");
            usedRequested = false;
        }
    } else {
        std::string englishProblem;
        // With play and quit in English and only play in the other file, the result has play
        // translated and quit in English. A failed English file alone does not make the call
        // return false.
        const bool haveEnglish =
            ReadLanguage(englishFile, texts, englishProblem, "; the key shows as itself");
        if (!haveEnglish) Log::Warning(kTag, englishProblem + "; missing texts show as their keys");
        const std::filesystem::path file = dir / (std::string(language) + ".json");
        // The path above is only put together; no file is opened under a name that fails this
        // test.
        if (!IsPlainName(language)) {
            // Built by appending: GCC 12 at -O3 misreports a restrict overlap for a literal + string.
            problem.clear();
            problem += '"';
            problem += language;
            problem += "\" is not a language name";
            usedRequested = false;
        } else if (!ReadLanguage(file, texts, problem, "; the English text is used")) {
            // A file that cannot be used has not touched `texts`, so the English entries stand.
            usedRequested = false;
        }
        if (!usedRequested) Log::Warning(kTag, problem + "; using English");
    }

    table.language = usedRequested ? std::string(language) : std::string(kEnglish);
    // Replaces the strings that views from earlier Get calls point into, so a caller must not hold
    // one across a load.
    table.texts = std::move(texts);
    table.reportedMissing.clear();
    return usedRequested;
}

std::vector<std::string> Localization::Check(const std::filesystem::path& dir) {
    std::vector<std::string> problems;
    std::map<std::string, std::string, std::less<>> texts;
    std::string problem;
    if (!ReadLanguage(dir / (std::string(kEnglish) + ".json"), texts, problem, problems))
        problems.push_back(problem);
    std::error_code ec;
    // The error_code forms keep a missing folder from throwing; the loop stops and the problem is
    // added below it.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        if (file.extension() != ".json" || file.stem() == kEnglish) continue;
        if (!ReadLanguage(file, texts, problem, problems)) problems.push_back(problem);
    }
    if (ec) problems.push_back(dir.generic_string() + ": cannot list the folder (" + ec.message() + ")");
    return problems;
}

std::string_view Localization::Get(std::string_view key) {
    Table& table = TheTable();
    if (auto it = table.texts.find(key); it != table.texts.end()) return it->second;
    // A missing key warns at its first lookup only, until Load or SetTexts clears the set.
    if (table.reportedMissing.find(key) == table.reportedMissing.end()) {
        table.reportedMissing.emplace(key);
        Log::Warning(kTag,
                     "no " + table.language + " text for key \"" + std::string(key) + "\"; the key is shown");
    }
    // This is a view of the caller's own text, valid only as long as that text.
    return key;
}

std::string_view Localization::CurrentLanguage() {
    return TheTable().language;
}

void Localization::SetTexts(std::string_view language,
                            std::vector<std::pair<std::string, std::string>> texts) {
    Table& table = TheTable();
    table.language = language;
    table.texts.clear();
    // No English lies underneath as it does in Load, and a key given twice keeps its later text.
    for (auto& [key, text] : texts) table.texts[std::move(key)] = std::move(text);
    table.reportedMissing.clear();
}

}  // namespace holdrun
