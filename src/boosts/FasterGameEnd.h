#pragma once
// Remote record: the time scale of the end-of-race super-final.
#include <string_view>

namespace holdrun {

struct FasterGameEnd {
    static constexpr std::string_view cTypeName = "FasterGameEnd";
    float EndSpeed = 1.0f;
};

}  // namespace holdrun
