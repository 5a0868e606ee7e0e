#pragma once
// The objects shown in place of the defaults when the game runs in one language.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/device/SystemLocale.h"

namespace holdrun {

struct LocalizedObjectSettings {
    SystemLanguage Language = SystemLanguage::English;
    std::vector<Handle<GameObject>> Objects;
};

}  // namespace holdrun
