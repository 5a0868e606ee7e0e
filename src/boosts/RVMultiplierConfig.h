#pragma once
// Remote record of the win screen's gem multiplier; values below 3 count as 2 where it is used.
#include <string_view>

namespace holdrun {

struct RVMultiplierConfig {
    static constexpr std::string_view cTypeName = "RVMultiplierConfig";
    int Multiplier = 5;
};

}  // namespace holdrun
