#pragma once
// Remote record of the opponent-freeze boost.
#include <string_view>

namespace holdrun {

struct FreezeConfig {
    static constexpr std::string_view cTypeName = "FreezeConfig";
    bool UseFreeze = false;
    float DistanceFromFirst = 0.0f;
    int GameBeforeActivation = 0;
    int HideEveryXLevel = 0;
    int ShowEveryXLevel = 0;
    float FreezeTime = 5.0f;   // seconds an opponent stays frozen
    float ButtonDelay = 1.0f;  // seconds after the race start before the button may show
    bool UseFS = false;        // pay with an interstitial instead of a rewarded video
};

}  // namespace holdrun
