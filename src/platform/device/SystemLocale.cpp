/*
 * Works out the system language and keeps it for the process. Current returns the stored value,
 * filling it from the environment on the first call unless Set came first. FromEnvironment picks a
 * variable and hands its text to FromLocaleName, which matches it against the table that also
 * supplies the names.
 */
#include "platform/device/SystemLocale.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace holdrun {
namespace {

struct Entry {
    SystemLanguage language;
    std::string_view code;  // ISO 639-1
    std::string_view name;
};

constexpr Entry kLanguages[] = {
    {SystemLanguage::English, "en", "English"},       {SystemLanguage::Japanese, "ja", "Japanese"},
    {SystemLanguage::Chinese, "zh", "Chinese"},       {SystemLanguage::Korean, "ko", "Korean"},
    {SystemLanguage::French, "fr", "French"},         {SystemLanguage::German, "de", "German"},
    {SystemLanguage::Spanish, "es", "Spanish"},       {SystemLanguage::Italian, "it", "Italian"},
    {SystemLanguage::Portuguese, "pt", "Portuguese"}, {SystemLanguage::Russian, "ru", "Russian"},
    {SystemLanguage::Dutch, "nl", "Dutch"},           {SystemLanguage::Polish, "pl", "Polish"},
    {SystemLanguage::Turkish, "tr", "Turkish"},       {SystemLanguage::Arabic, "ar", "Arabic"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, which bytes above 127 become where
    // char is signed, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

SystemLanguage SystemLocale::Current() {
    // Set marks the value as known even when it is Unknown, so Current reads the environment at
    // most once.
    if (!set) Set(FromEnvironment());
    return current;
}

void SystemLocale::Set(SystemLanguage language) {
    current = language;
    set = true;
}

SystemLanguage SystemLocale::FromLocaleName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const Entry& e : kLanguages)
        if (lower == Lower(e.name)) return e.language;
    // The language part of a locale ends at the territory, the code set or the modifier.
    const std::string code = lower.substr(0, lower.find_first_of("_-.@"));
    // For "pt_BR.UTF-8" the code compared here is "pt".
    for (const Entry& e : kLanguages)
        if (code == e.code) return e.language;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLocale::FromEnvironment() {
    // The order in which the C library itself looks for the language of messages.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string_view v(value);
        v = v.substr(0, v.find(':'));  // LANGUAGE may list several
        // The first non-empty variable decides, even if its language isn't recognised: LC_ALL=C
        // yields Unknown without a look at LANG.
        return FromLocaleName(v);
    }
    return SystemLanguage::Unknown;
}

std::string_view SystemLocale::Name(SystemLanguage language) {
    for (const Entry& e : kLanguages)
        if (e.language == language) return e.name;
    return "Unknown";
}

}  // namespace holdrun
