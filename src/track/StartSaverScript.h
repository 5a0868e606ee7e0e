#pragma once
// On the start platform. While the runners gather and set off, the platform catches what falls on
// it with its exact shape; once the player is well under way a plain box takes over, which is all
// the pieces and ragdolls that land there later need.
#include "platform/core/Component.h"

namespace holdrun {

class Collider;

class StartSaverScript final : public ComponentOf<StartSaverScript> {
  public:
    static constexpr float kHandOverDistance = 18.0f;

    // Settings.
    Handle<Collider> collider;                // switched on after the hand-over
    Handle<Collider> startPlaneMeshCollider;  // switched off after it

    void Update() override;
    bool AffectsLayout() const override { return false; }
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
