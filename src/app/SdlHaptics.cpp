/*
 * Turns haptic calls into the rumble of a game controller and hands them to the LogHaptics base
 * when no rumble could be started. Each play call is reduced to two motor strengths and a time for
 * Rumble, which gets its device from Controller. That one keeps a controller open between calls
 * and looks for another when it is gone.
 */
#include "app/SdlHaptics.h"

#include <algorithm>
#include <cmath>

namespace holdrun {
namespace {

constexpr Uint64 kSearchEveryMs = 1000;  // a controller plugged in later is found within a second
constexpr float kTransientSeconds = 0.04f;

struct Feel {
    float low, high, seconds;
};

Feel FeelOf(EHapticType type) {
    switch (type) {
        case EHapticType::LightImpact:
            return {0.25f, 0.45f, 0.03f};
        case EHapticType::MediumImpact:
            return {0.5f, 0.55f, 0.04f};
        case EHapticType::HeavyImpact:
            return {1.0f, 0.7f, 0.07f};
        case EHapticType::SoftImpact:
            return {0.4f, 0.1f, 0.05f};
        case EHapticType::Success:
            return {0.5f, 0.6f, 0.12f};
        case EHapticType::Failure:
            return {0.8f, 0.25f, 0.2f};
        case EHapticType::Selection:
            return {0.0f, 0.35f, 0.02f};
    }
    // A value without a case above gets no strength and no time.
    return {0.0f, 0.0f, 0.0f};
}

Uint16 Motor(float strength) {
    // NaN would pass through clamp, so it is turned to 0 first. A strength of 0.5 becomes 32768 of
    // 65535.
    const float s = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.0f;
    return static_cast<Uint16>(std::lround(s * 65535.0f));
}

}  // namespace

SdlHaptics::SdlHaptics() {
    // The subsystem is shut down at the end only if it was started here, so another user of it is
    // not cut off.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        ownsSubsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlHaptics::~SdlHaptics() {
    // The controller must be closed while its subsystem is still running.
    Close();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::Close() {
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
}

SDL_GameController* SdlHaptics::Controller() {
    if (controller && SDL_GameControllerGetAttached(controller)) return controller;
    Close();
    const Uint64 now = SDL_GetTicks64();
    // Zero means no search has been made yet. After a search at 5000 ms, calls before 6000 ms
    // return null without scanning the devices.
    if (lastSearch != 0 && now - lastSearch < kSearchEveryMs) return nullptr;
    lastSearch = now;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        // Rumble support can be asked only of an open controller, so one without it is closed
        // again and the scan goes on.
        if (SDL_GameControllerHasRumble(c)) {
            controller = c;
            return controller;
        }
        SDL_GameControllerClose(c);
    }
    return nullptr;
}

// True means the controller accepted the rumble; on false the callers fall back to the log.
bool SdlHaptics::Rumble(float low, float high, float seconds) {
    if (!engineOn) return false;
    SDL_GameController* c = Controller();
    if (!c) return false;
    const float s = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 10.0f) : 0.0f;
    return SDL_GameControllerRumble(c, Motor(low), Motor(high),
                                    static_cast<Uint32>(std::lround(s * 1000.0f))) == 0;
}

void SdlHaptics::InitializeEngine() {
    engineOn = true;
    LogHaptics::InitializeEngine();
}

void SdlHaptics::ReleaseEngine() {
    engineOn = false;
    // Zero strengths stop a rumble still running. The controller stays open for a later
    // InitializeEngine.
    if (controller) SDL_GameControllerRumble(controller, 0, 0, 0);
    LogHaptics::ReleaseEngine();
}

void SdlHaptics::Play(EHapticType type) {
    const Feel f = FeelOf(type);
    if (!Rumble(f.low, f.high, f.seconds)) LogHaptics::Play(type);
}

void SdlHaptics::PlayTransient(float intensity, float sharpness) {
    // Sharpness moves strength from the low motor to the high one: intensity 0.8 with sharpness
    // 0.5 gives 0.6 low and 0.4 high, and with sharpness 0 the low motor gets all 0.8.
    if (!Rumble(intensity * (1.0f - 0.5f * sharpness), intensity * sharpness, kTransientSeconds))
        LogHaptics::PlayTransient(intensity, sharpness);
}

void SdlHaptics::PlayContinuous(float intensity, float sharpness, float duration) {
    if (!Rumble(intensity * (1.0f - 0.5f * sharpness), intensity * sharpness, duration))
        LogHaptics::PlayContinuous(intensity, sharpness, duration);
}

}  // namespace holdrun
