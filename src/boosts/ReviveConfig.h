#pragma once
// Remote record of the revive after a hit.
#include <string_view>

namespace holdrun {

struct ReviveConfig {
    static constexpr std::string_view cTypeName = "ReviveConfig";
    bool IsEnabled = false;
    bool UseFS = false;
    int NumberFreeTry = 1;
    int DontShowBeforeGameCount = 2;
    int InvincibilityAfterReviveTime = 3;  // seconds
};

}  // namespace holdrun
