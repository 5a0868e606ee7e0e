#pragma once
// One footprint marker of a runner's pool: fades out over `time_` once placed.
#include "platform/core/Component.h"

namespace holdrun {

class MeshRenderer;

class FootprintScript final : public ComponentOf<FootprintScript> {
  public:
    // ---- settings ----
    float time_ = 3.0f;  // fade duration, seconds
    float maxTransparency = 0.9f;

    // ---- state ----
    Handle<MeshRenderer> meshRenderer;
    float timer = 100.0f;  // past any fade, so a marker never placed stays as it is

    void DescribeFields(FieldVisitor& v) override;

    void Awake() override;
    void Update() override;

    // Shown fully again, fading from now.
    void ResetFootprint();
    void SetTransparency(float value);
};

}  // namespace holdrun
