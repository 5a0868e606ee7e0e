#pragma once
// Remote record: the alternative win-screen layout.
#include <string_view>

namespace holdrun {

struct NewEndScreenConfig {
    static constexpr std::string_view cTypeName = "NewEndScreenConfig";
    bool IsEnabled = false;
};

}  // namespace holdrun
