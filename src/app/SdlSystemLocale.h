#pragma once
// The system's preferred language as SDL2 reports it. Only the window program links this.
#include "platform/device/SystemLocale.h"

namespace holdrun {

class SdlSystemLocale {
  public:
    // The first preferred locale SDL knows; the environment's locale when SDL knows none.
    static SystemLanguage Read();
};

}  // namespace holdrun
