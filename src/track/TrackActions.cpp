/*
 * Holds the fixed table of action names and answers whether a name is in it. The comparison is
 * exact, so "Start Narrow Run" is known and "StartNarrowRun" is not. The track loader drops an
 * action missing here, so a new one must be added to the table.
 */
#include "track/TrackActions.h"

#include <algorithm>
#include <array>

namespace holdrun {
namespace {

// Spelt exactly as runners match them, spaces and all.
constexpr std::array<std::string_view, 27> kActions = {
    "Slide",
    "Land",
    "Swim",
    "Unswim",
    "StartRope",
    "EndRope",
    "WaterSplash",
    "StartGlider",
    "FinishGlider",
    "SpinnerGrinder",
    "TarnGrinder",
    "StartStretch",
    "TrapFall",
    "Untrap",
    "JumpOver",
    "FallForward",
    "StartPlatforms",
    "EndPlatforms",
    "StartMonkeyBars",
    "EndMonkeyBars",
    "Vise",
    "Start Narrow Run",
    "Vacuum",
    "Restart Obstacle",
    "Block Jump",
    "Unblock Jump",
    "Change Camera Near Clipping Plane",
};

}  // namespace

std::span<const std::string_view> TrackActions::All() {
    return kActions;
}

bool TrackActions::IsKnown(std::string_view action) {
    return std::find(kActions.begin(), kActions.end(), action) != kActions.end();
}

}  // namespace holdrun
