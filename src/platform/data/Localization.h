#pragma once
// Texts by key in the current language, from one flat JSON file per language (<dir>/<language>.json,
// key -> UTF-8 text). English is the base layer: a key that another language lacks shows its
// English text. Called from the main thread; a view returned by Get stays valid until the next
// Load or SetTexts.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace holdrun {

class Localization {
  public:
    // False when the language's file could not be used: English stands in (or, without English,
    // the keys themselves). Reported with one "Localization" log line naming the file; an entry
    // that is not a text is reported with its field and skipped.
    static bool Load(const std::filesystem::path& dir, std::string_view language);
    // Every problem of the language files in `dir` (English must be there), for the validator.
    static std::vector<std::string> Check(const std::filesystem::path& dir);
    // A key without a text returns `key` itself (the caller's view), reported once per key.
    static std::string_view Get(std::string_view key);
    static std::string_view CurrentLanguage();
    // Replaces every text (tests, tools).
    static void SetTexts(std::string_view language, std::vector<std::pair<std::string, std::string>> texts);
};

}  // namespace holdrun
