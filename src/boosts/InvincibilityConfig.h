#pragma once
// Remote record of the invincibility boost.
#include <string_view>

namespace holdrun {

struct InvincibilityConfig {
    static constexpr std::string_view cTypeName = "InvincibilityConfig";
    bool IsEnabled = false;
    float Duration = 5.0f;  // seconds
    bool UseFS = false;
    int NumberFreeTry = 1;
    int DontShowBeforeGameCount = 2;
};

}  // namespace holdrun
