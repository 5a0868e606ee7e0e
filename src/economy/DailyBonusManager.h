#pragma once
// The groundwork of a daily bonus: the stored launch date, the bonus-received flag and the time
// left until the bonus, one day after the launch date. Dates are tick counts: 100-nanosecond units
// since the start of year 1, UTC, stored as decimal text.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Component.h"

namespace holdrun {

class DailyBonusManager final : public ComponentOf<DailyBonusManager> {
  public:
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

    static constexpr std::string_view cAppLaunchDateParam = "AppLaunchDateParam";
    static constexpr std::string_view cDailyBonusReceivedParam = "DailyBonusReceived";
    // The last tick of year 9999: no later date exists, so none may be stored.
    static constexpr Ticks cMaxDate{3'155'378'975'999'999'999};

    static Ticks SystemUtcNow();

    static inline Handle<DailyBonusManager> Instance;
    static inline Ticks _firstAppLaunchDate{0};
    static inline bool _launchDateLoaded = false;
    // The clock, replaceable in tests.
    static inline Ticks (*utcNow)() = &SystemUtcNow;

    static bool DailyBonusReceived();
    static void SetDailyBonusReceived(bool received);
    static Ticks FirstAppLaunchDate();
    // Negative once the day has passed.
    static Ticks TimeUntilDailyBonus();
    static void SetLaunchDate(Ticks date);

    // Plain decimal digits within 0 .. cMaxDate; anything else is not a date.
    static std::optional<Ticks> ParseTicks(std::string_view text);

    void Awake() override;

  private:
    static void LoadLaunchDate();
};

}  // namespace holdrun
