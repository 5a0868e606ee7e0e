#pragma once
// The track actions a marker may carry, by the names runners perform them under.
#include <span>
#include <string_view>

namespace holdrun {

class TrackActions {
  public:
    static std::span<const std::string_view> All();
    static bool IsKnown(std::string_view action);
};

}  // namespace holdrun
