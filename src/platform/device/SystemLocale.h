#pragma once
// The device's system language. The window sets it from the system's preferred locale, a --lang
// option overrides it; without either it comes from the environment's locale variables.
#include <string_view>

namespace holdrun {

enum class SystemLanguage {
    Unknown,
    English,
    Japanese,
    Chinese,
    Korean,
    French,
    German,
    Spanish,
    Italian,
    Portuguese,
    Russian,
    Dutch,
    Polish,
    Turkish,
    Arabic,
};

class SystemLocale {
  public:
    static SystemLanguage Current();
    static void Set(SystemLanguage language);
    // "ja", "ja_JP", "ja-JP", "ja_JP.UTF-8" or a language name ("Japanese"); Unknown when unrecognised.
    static SystemLanguage FromLocaleName(std::string_view name);
    static SystemLanguage FromEnvironment();
    static std::string_view Name(SystemLanguage language);

  private:
    static inline bool set = false;
    static inline SystemLanguage current = SystemLanguage::Unknown;
};

}  // namespace holdrun
