/*
 * Writes each haptics request as a debug line, formatting the numeric ones into a local buffer
 * first.
 */
#include "platform/device/LogHaptics.h"

#include <cstdio>

#include "platform/data/Log.h"

namespace holdrun {

void LogHaptics::InitializeEngine() {
    Log::Debug("Haptics", "engine on");
}
void LogHaptics::ReleaseEngine() {
    Log::Debug("Haptics", "engine off");
}
void LogHaptics::Play(EHapticType type) {
    Log::Debug("Haptics", HapticTypeName(type));
}
void LogHaptics::PlayTransient(float intensity, float sharpness) {
    char text[64];
    // snprintf cuts the text at the buffer's size, so a huge float shortens the line; 0.5 and 0.25
    // give "transient 0.50 0.25".
    std::snprintf(text, sizeof text, "transient %.2f %.2f", intensity, sharpness);
    Log::Debug("Haptics", text);
}
void LogHaptics::PlayContinuous(float intensity, float sharpness, float duration) {
    char text[80];
    std::snprintf(text, sizeof text, "continuous %.2f %.2f for %.2f s", intensity, sharpness, duration);
    Log::Debug("Haptics", text);
}

}  // namespace holdrun
