/*
 * Maps the first entry of SDL's preferred locale list to a language, and asks the environment when
 * that yields Unknown.
 */
#include "app/SdlSystemLocale.h"

#include <SDL2/SDL.h>

namespace holdrun {

SystemLanguage SdlSystemLocale::Read() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    SystemLanguage language = SystemLanguage::Unknown;
    if (locales) {
        if (locales[0].language) language = SystemLocale::FromLocaleName(locales[0].language);
        SDL_free(locales);
    }
    return language == SystemLanguage::Unknown ? SystemLocale::FromEnvironment() : language;
}

}  // namespace holdrun
