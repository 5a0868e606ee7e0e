#pragma once
// Saved counters (gems, levels, wins, losses) read clamped and grown without passing a ceiling far
// past any play, so a file holding 2147483647 cannot make the next sum overflow, and two counters
// added together still fit an int.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/data/Preferences.h"

namespace holdrun {

class SavedCount {
  public:
    static constexpr int kMax = 1'000'000'000;

    // The stored count in [0, kMax]; the fallback when there is none.
    static int Read(std::string_view key, int fallback) {
        return std::clamp(Preferences::GetInt(key, fallback), 0, kMax);
    }
    // value + amount, held in [-kMax, kMax].
    static int Add(int value, int64_t amount) {
        return static_cast<int>(std::clamp<int64_t>(int64_t{value} + amount, -kMax, kMax));
    }
};

}  // namespace holdrun
