#pragma once
// Remote record of the full-level revive, offered on the main menu and on the loss screen.
#include <string_view>

namespace holdrun {

struct ReviveFullLevelConfig {
    static constexpr std::string_view cTypeName = "ReviveFullLevelConfig";
    bool IsOnMenuScreen = false;
    bool IsOnLostScreen = false;
    bool UseFS = false;
    int DontShowBeforeGameCount = 2;
    float InjuredDurationDivider = 3.0f;  // at least 1 where it is used

    bool IsEnabled() const { return IsOnMenuScreen || IsOnLostScreen; }
};

}  // namespace holdrun
