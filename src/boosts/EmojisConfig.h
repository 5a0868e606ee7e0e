#pragma once
// Remote record: the runners' emotion icons.
#include <string_view>

namespace holdrun {

struct EmojisConfig {
    static constexpr std::string_view cTypeName = "EmojisConfig";
    bool IsEnabled = false;
};

}  // namespace holdrun
