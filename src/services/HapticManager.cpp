#include "services/HapticManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/data/Preferences.h"
#include "platform/device/Haptics.h"

namespace holdrun {
namespace {

constexpr float kHeavyGap = 0.1f;

// Tuned values come from stored percentages: out-of-range or broken ones must not reach the device.
float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

bool MayPlay() {
    return HapticManager::VibroEnabled() && HapticManager::_interVibrationTime <= 0.0f;
}

void PlayTyped(EHapticType type) {
    if (!MayPlay()) return;
    Haptics::Get().Play(type);
    HapticManager::_interVibrationTime = HapticManager::InterVibrationTime;
}

}  // namespace

// ---- switches ----

void HapticManager::Initialize() {
    isInitialized = true;
    HapticSupported = false;
    // Vibration starts off where the device does not report haptics (always, for now).
    if (!Preferences::HasKey(cVibroParamName)) SetVibroEnabled(HapticSupported);
    // The settings panel shows its sound icon from SoundEnabled when it opens.
    if (!Preferences::HasKey(cSoundParamName)) SetSoundEnabled(true);
    SyncSoundGate();
}

bool HapticManager::VibroEnabled() {
    if (!isInitialized) Initialize();
    return Preferences::GetInt(cVibroParamName, 1) == 1;
}

void HapticManager::SetVibroEnabled(bool on) {
    Preferences::SetInt(cVibroParamName, on ? 1 : 0);
    if (on) {
        Haptics::Get().InitializeEngine();
    } else {
        Haptics::Get().ReleaseEngine();
    }
}

bool HapticManager::SoundEnabled() {
    if (!isInitialized) Initialize();
    return Preferences::GetInt(cSoundParamName, 1) == 1;
}

void HapticManager::SetSoundEnabled(bool on) {
    Preferences::SetInt(cSoundParamName, on ? 1 : 0);
    SyncSoundGate();
}

void HapticManager::SyncSoundGate() {
    // Read without initialising: the gate follows the store and writes no defaults of its own.
    AudioListener::SetMuted(Preferences::GetInt(cSoundParamName, 1) != 1);
}

// ---- haptic moments ----

void HapticManager::LightHapticImpact() {
    PlayTyped(EHapticType::LightImpact);
}
void HapticManager::MediumHapticImpact() {
    PlayTyped(EHapticType::MediumImpact);
}
void HapticManager::SoftHapticImpact() {
    PlayTyped(EHapticType::SoftImpact);
}
void HapticManager::SuccessHapticImpact() {
    PlayTyped(EHapticType::Success);
}
void HapticManager::FailureHapticImpact() {
    PlayTyped(EHapticType::Failure);
}
void HapticManager::SelectionHapticImpact() {
    PlayTyped(EHapticType::Selection);
}

bool HapticManager::HeavyHapticImpact() {
    if (_interVibrationTime > 0.0f) return false;
    if (VibroEnabled()) Haptics::Get().Play(EHapticType::HeavyImpact);
    _interVibrationTime = kHeavyGap;
    return true;
}

void HapticManager::HapticImpact(float intensity, float sharpness) {
    if (!MayPlay()) return;
    Haptics::Get().PlayTransient(Unit(intensity), Unit(sharpness));
    _interVibrationTime = InterVibrationTime;
}

void HapticManager::ContinuousHaptic(float intensity, float sharpness, float duration) {
    if (!MayPlay()) return;
    const float seconds = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    Haptics::Get().PlayContinuous(Unit(intensity), Unit(sharpness), seconds);
    _interVibrationTime = InterVibrationTime;
}

Routine HapticManager::MediumHapticImpactDelayed(float delay) {
    co_await WaitForSeconds(delay);
    MediumHapticImpact();
}

// ---- the component ----

void HapticManager::Tick(float deltaTime) {
    if (_interVibrationTime > 0.0f) _interVibrationTime -= deltaTime;
}

void HapticManager::Awake() {
    SyncSoundGate();
    if (!ticking) ticking = this;
}

void HapticManager::OnDestroy() {
    if (ticking.Get() == this) ticking.Reset();
}

void HapticManager::Update() {
    if (!ticking) ticking = this;
    // The gap is about the device, not the game: it runs in real time, also while the game is paused.
    if (ticking.Get() == this) Tick(Time::unscaledDeltaTime());
}

}  // namespace holdrun
