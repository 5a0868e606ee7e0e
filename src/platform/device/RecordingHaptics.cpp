/*
 * Counts the recorded calls afresh on each request, skipping the engine on and off entries.
 */
#include "platform/device/RecordingHaptics.h"

#include <algorithm>

namespace holdrun {

size_t RecordingHaptics::played() const {
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const HapticCall& c) {
        return c.kind != HapticCall::EKind::EngineOn && c.kind != HapticCall::EKind::EngineOff;
    }));
}

}  // namespace holdrun
