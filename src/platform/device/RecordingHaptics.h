/*
 * Appends one record per haptics call to a public list in call order, so a test can run code
 * against IHaptics and then inspect what was asked for.
 */
#pragma once
// Keeps every haptic it is asked for, for tests.
#include <cstddef>
#include <vector>

#include "platform/device/IHaptics.h"

namespace holdrun {

// kind tells which other fields carry a value; the rest keep their defaults, so a Transient record
// reads LightImpact and duration 0 though neither was passed.
struct HapticCall {
    enum class EKind { Typed, Transient, Continuous, EngineOn, EngineOff } kind;
    EHapticType type = EHapticType::LightImpact;
    float intensity = 0.0f;
    float sharpness = 0.0f;
    float duration = 0.0f;
};

class RecordingHaptics : public IHaptics {
  public:
    // Nothing here removes entries, so the list grows until its owner clears it.
    std::vector<HapticCall> calls;

    void InitializeEngine() override { calls.push_back({HapticCall::EKind::EngineOn}); }
    void ReleaseEngine() override { calls.push_back({HapticCall::EKind::EngineOff}); }
    void Play(EHapticType type) override { calls.push_back({HapticCall::EKind::Typed, type}); }
    void PlayTransient(float intensity, float sharpness) override {
        calls.push_back({HapticCall::EKind::Transient, EHapticType::LightImpact, intensity, sharpness});
    }
    void PlayContinuous(float intensity, float sharpness, float duration) override {
        calls.push_back(
            {HapticCall::EKind::Continuous, EHapticType::LightImpact, intensity, sharpness, duration});
    }
    // Only what the device would feel: engine switches left out.
    size_t played() const;
};

}  // namespace holdrun
