#pragma once
// Remote record of the win screen's gem multiplier.
#include <string_view>

namespace holdrun {

struct RVMultiplierConfig {
    static constexpr std::string_view cTypeName = "RVMultiplierConfig";
    int Multiplier = 5;

    // What a win is multiplied by: the setting, or 2 for anything below 3.
    int Effective() const { return Multiplier < 3 ? 2 : Multiplier; }
};

}  // namespace holdrun
