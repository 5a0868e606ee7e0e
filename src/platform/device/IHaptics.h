#pragma once
// The device's haptics service. A phone build plugs in its own; the desktop rumbles a game
// controller when there is one and writes a debug line otherwise.
namespace holdrun {

enum class EHapticType { LightImpact, MediumImpact, HeavyImpact, SoftImpact, Success, Failure, Selection };

inline const char* HapticTypeName(EHapticType type) {
    switch (type) {
        case EHapticType::LightImpact:
            return "light impact";
        case EHapticType::MediumImpact:
            return "medium impact";
        case EHapticType::HeavyImpact:
            return "heavy impact";
        case EHapticType::SoftImpact:
            return "soft impact";
        case EHapticType::Success:
            return "success";
        case EHapticType::Failure:
            return "failure";
        case EHapticType::Selection:
            return "selection";
    }
    return "unknown";
}

class IHaptics {
  public:
    virtual ~IHaptics() = default;
    virtual void InitializeEngine() = 0;  // vibration switched on
    virtual void ReleaseEngine() = 0;     // vibration switched off
    virtual void Play(EHapticType type) = 0;
    // Intensity and sharpness in 0..1; duration in seconds.
    virtual void PlayTransient(float intensity, float sharpness) = 0;
    virtual void PlayContinuous(float intensity, float sharpness, float duration) = 0;
};

}  // namespace holdrun
