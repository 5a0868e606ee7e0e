#pragma once
// Remote record of the offline gate and the offline fake ads.
#include <string>
#include <string_view>

namespace holdrun {

struct FlightModeConfig {
    static constexpr std::string_view cTypeName = "FlightModeConfig";
    bool FlightModeEnabled = true;
    int AllowedGames = 1;  // games that may be played offline before the gate applies
    bool UsePopUp = true;
    std::string PopUpText =
        "It seems that you're not connected to the internet. Check your connection to continue playing.";
    bool UseFakeAd = false;
    bool ForceNoInterstitial = false;
    int AdSeconds = 5;  // seconds before a fake ad can be closed
};

}  // namespace holdrun
