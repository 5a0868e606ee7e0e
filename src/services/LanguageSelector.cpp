/*
 * Maps the device language to one of two text sets and loads it, with Localization as the source
 * of the current language.
 */
#include "services/LanguageSelector.h"

#include "platform/data/Localization.h"

namespace holdrun {

std::string_view LanguageSelector::LanguageFor(SystemLanguage language) {
    return language == SystemLanguage::Japanese ? "Japanese" : "English";
}

// Any loaded language other than Japanese reads as English.
SystemLanguage LanguageSelector::CurrentLanguage() {
    return Localization::CurrentLanguage() == "Japanese" ? SystemLanguage::Japanese : SystemLanguage::English;
}

void LanguageSelector::Awake() {
    // Creation always clears the beta switch, so the scene's `localization` never applies.
    onBeta = false;
    Localization::Load(textsDirectory, LanguageFor(SystemLocale::Current()));
}

void LanguageSelector::SetLocalization(std::string_view languageName) {
    Localization::Load(textsDirectory, languageName);
    // Read back after the load, so both fields hold what the service reports, not the name asked
    // for.
    selectedLanguage = CurrentLanguage();
    selectedLanguageString = std::string(Localization::CurrentLanguage());
}

}  // namespace holdrun
