#pragma once
// Picks the language once when the game starts: Japanese on a Japanese device, English on every
// other, and loads its texts.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/device/SystemLocale.h"

namespace holdrun {

class LanguageSelector final : public ComponentOf<LanguageSelector> {
  public:
    // Where the language files are; content sets it at start-up.
    static inline std::filesystem::path textsDirectory = "content/i18n";

    // Settings.
    bool onBeta = false;
    SystemLanguage localization = SystemLanguage::English;  // used only with onBeta

    // State.
    SystemLanguage selectedLanguage = SystemLanguage::English;
    std::string selectedLanguageString = "English";

    // The one language a system language gives: "Japanese" or "English".
    static std::string_view LanguageFor(SystemLanguage language);
    // The service's current language as a system-language value.
    static SystemLanguage CurrentLanguage();

    void Awake() override;
    void SetLocalization(std::string_view languageName);
};

}  // namespace holdrun
