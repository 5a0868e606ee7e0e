#pragma once
// Remote record: a marker that tells which remote settings are in force.
#include <string>
#include <string_view>

namespace holdrun {

struct DebugConfig {
    static constexpr std::string_view cTypeName = "DebugConfig";
    std::string logValue = "No Remote Settings";
};

}  // namespace holdrun
