#include "economy/DailyBonusManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/data/Log.h"
#include "platform/data/Preferences.h"

namespace holdrun {
namespace {

// Ticks from the start of year 1 to the start of 1970.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr DailyBonusManager::Ticks kOneDay = std::chrono::hours(24);

}  // namespace

bool DailyBonusManager::DailyBonusReceived() {
    return Preferences::GetInt(cDailyBonusReceivedParam, 0) == 1;
}

void DailyBonusManager::SetDailyBonusReceived(bool received) {
    Preferences::SetInt(cDailyBonusReceivedParam, received ? 1 : 0);
}

DailyBonusManager::Ticks DailyBonusManager::FirstAppLaunchDate() {
    if (!_launchDateLoaded) LoadLaunchDate();
    return _firstAppLaunchDate;
}

DailyBonusManager::Ticks DailyBonusManager::TimeUntilDailyBonus() {
    // Both dates lie within years 1 .. 9999, so the sum cannot overflow.
    return FirstAppLaunchDate() + kOneDay - std::clamp(utcNow(), Ticks{0}, cMaxDate);
}

void DailyBonusManager::SetLaunchDate(Ticks date) {
    _firstAppLaunchDate = std::clamp(date, Ticks{0}, cMaxDate);
    Preferences::SetString(cAppLaunchDateParam, std::to_string(_firstAppLaunchDate.count()));
}

DailyBonusManager::Ticks DailyBonusManager::SystemUtcNow() {
    const auto sinceUnix =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return std::clamp(sinceUnix + Ticks{kUnixEpochTicks}, Ticks{0}, cMaxDate);
}

std::optional<DailyBonusManager::Ticks> DailyBonusManager::ParseTicks(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;  // no sign, no blanks
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value > cMaxDate.count()) return std::nullopt;
    return Ticks{value};
}

void DailyBonusManager::LoadLaunchDate() {
    _launchDateLoaded = true;
    if (!Preferences::HasKey(cAppLaunchDateParam)) SetLaunchDate(utcNow());
    const std::string stored = Preferences::GetString(cAppLaunchDateParam, "");
    if (const std::optional<Ticks> date = ParseTicks(stored)) {
        _firstAppLaunchDate = *date;
        return;
    }
    Log::Warning("Daily Bonus",
                 "stored launch date \"" + stored.substr(0, 40) + "\" is not a date; the day starts now");
    // Stored again, so the next launch counts from the same moment rather than from its own start.
    SetLaunchDate(utcNow());
}

void DailyBonusManager::Awake() {
    Instance = this;
    // Written only when missing: rewriting it at every start would restart the day each launch.
    if (!Preferences::HasKey(cAppLaunchDateParam)) SetLaunchDate(utcNow());
}

}  // namespace holdrun
