#pragma once
// Remote record: interstitials on the win and loss screens.
#include <string_view>

namespace holdrun {

struct FSAtEndConfig {
    static constexpr std::string_view cTypeName = "FSAtEndConfig";
    bool IsEnabled = true;
};

}  // namespace holdrun
