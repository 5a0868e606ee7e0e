#pragma once
// A hand's hold on a rope: it rides the runner's path `offset` metres ahead of the runner, at the
// runner's lane and `height` over the path, so the hand grips the rope there while the body
// passes under it.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class PersScript;
class SplineComputer;
class SplineFollower;

class HandTargetScript final : public ComponentOf<HandTargetScript> {
  public:
    // ---- settings ----
    float height = 2.55f;  // of the grip over the runner's own height on its path
    Handle<SplineFollower> splineFollower;

    // ---- state ----
    float offset = 0.0f;
    Handle<PersScript> persScript;

    void DescribeFields(FieldVisitor& v) override;

    // ---- operations ----
    void Follow(SplineComputer* path, PersScript& runner);
    void UpdateHand();
};

}  // namespace holdrun
