#pragma once
// A placement marker on the track: where it lies (its track distance), the camera pose it asks
// for, and the track action runners perform when they reach it.
#include <string>

#include "platform/core/Component.h"

namespace holdrun {

class SplinePositioner;

class CameraSetter final : public ComponentOf<CameraSetter> {
  public:
    // Settings.
    float distanceOffset = 0.0f;
    float startDistanceOffset = 0.0f;
    float endDistanceOffset = 0.0f;
    std::string action;  // the track action's kind; empty when the marker carries none
    bool changeSetting = false;
    float timeToChange = 0.0f;
    float setAnimationOffset = 0.0f;  // added to the phase of the obstacles under it, seconds

    // Set-up.
    Handle<SplinePositioner> splinePositioner;
    float trueDistance = 0.0f;
    float newDistance = 0.0f;
    float startDistance = 0.0f;
    float endDistance = 0.0f;

    void CalculateTrueDistance(float overallDistance);
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
