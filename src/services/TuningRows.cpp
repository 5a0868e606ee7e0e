/*
 * Rebuilds the panel's rows in the order of the defaults table, choosing kind and range from each
 * key. Only rows that are neither switches nor haptic percentages read the store.
 */
#include "services/TuningRows.h"

#include <algorithm>

#include "platform/data/Preferences.h"
#include "services/SettingsManager.h"

namespace holdrun {
namespace {

constexpr std::string_view kToggleRows[] = {"ScreenShots", "Button Tutorial Shown", "Start On Timer",
                                            "Haptic By Step"};

// The runner divides these by 100 to get a haptic's 0..1 intensity, sharpness or duration.
bool IsHapticPercent(std::string_view key) {
    // "Haptic Line Distance" has none of these endings, so it gets a range around its stored
    // value: 10 gives 5..15.
    return key.find("Haptic") != std::string_view::npos &&
           (key.ends_with(" Intensity") || key.ends_with(" Sharpness") || key.ends_with(" Duration"));
}

}  // namespace

void TuningRows::Refresh() {
    list.clear();
    for (const auto& entry : SettingsManager::Defaults()) {
        const std::string_view key = entry.first;
        if (key == "Level") continue;
        if (std::find(std::begin(kToggleRows), std::end(kToggleRows), key) != std::end(kToggleRows)) {
            list.push_back({key, ETuningRowKind::Toggle, 0, 1});
        } else if (IsHapticPercent(key)) {
            list.push_back({key, ETuningRowKind::Slider, 0, 100});
        } else {
            const auto [lo, hi] = SettingsManager::SliderRange(Preferences::GetInt(key, 0));
            // A stored 1 gives 1..1 and becomes Free; a stored 3 gives 2..4 and stays a Slider.
            list.push_back({key, lo < hi ? ETuningRowKind::Slider : ETuningRowKind::Free, lo, hi});
        }
    }
}

}  // namespace holdrun
