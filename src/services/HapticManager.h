#pragma once
// The one entry point for vibration and the sound switch. Named haptic moments become calls to
// the device's haptics service, spaced apart so a burst of events does not rattle. The members are
// static; the component only runs the spacing timer down while a scene holds it.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace holdrun {

class HapticManager final : public ComponentOf<HapticManager> {
  public:
    static constexpr std::string_view cVibroParamName = "Vibro";
    static constexpr std::string_view cSoundParamName = "Sound";

    static inline bool HapticSupported = false;
    static inline float InterVibrationTime = 0.025f;
    static inline float _interVibrationTime = 0.0f;
    static inline bool isInitialized = false;

    static void Initialize();
    static bool VibroEnabled();
    static void SetVibroEnabled(bool on);
    static bool SoundEnabled();
    static void SetSoundEnabled(bool on);

    static void LightHapticImpact();
    static void MediumHapticImpact();
    static void SoftHapticImpact();
    static void SuccessHapticImpact();
    static void FailureHapticImpact();
    static void SelectionHapticImpact();
    // False when the gap has not run out. The heavy gap is kept even with vibration off.
    static bool HeavyHapticImpact();
    // Intensity and sharpness in 0..1.
    static void HapticImpact(float intensity, float sharpness);
    static void ContinuousHaptic(float intensity, float sharpness, float duration);
    // For the caller to start on one of its behaviours.
    static Routine MediumHapticImpactDelayed(float delay);

    static void Tick(float deltaTime);  // runs the spacing timer down

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    // Every audio source is gated by the switch, also those that do not ask SoundEnabled first.
    static void SyncSoundGate();
    static inline Handle<HapticManager> ticking;  // one timer, however many scenes hold the component
};

}  // namespace holdrun
