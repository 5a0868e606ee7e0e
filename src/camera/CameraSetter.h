#pragma once
// A placement marker on the track: where it lies (its track distance), the camera pose it asks
// for (its child "TargetCameraTr", whose disabled camera holds the field of view), and the track
// action runners perform when they reach it. A disabled marker is no camera placement, but still
// carries its action and its obstacles.
#include <string>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class SplinePositioner;

class CameraSetter final : public ComponentOf<CameraSetter> {
  public:
    // Settings.
    float distanceOffset = 0.0f;
    float startDistanceOffset = 0.0f;
    float endDistanceOffset = 0.0f;
    bool transitCameraWithDistance = false;
    bool lockPersRotation = false;
    glm::vec3 lockPersPos{0.0f};  // an axis with a positive component holds the camera root on it
    glm::vec3 cameraRotatorEuler{0.0f};
    float timeToChange = 0.0f;  // 0: the manager's default
    Handle<GameObject> objectToHide;
    std::string action;  // the track action's kind; empty when the marker carries none
    bool changeSetting = false;
    float setAnimationOffset = 0.0f;  // added to the phase of the obstacles under it, seconds

    // Set-up.
    Handle<SplinePositioner> splinePositioner;
    float trueDistance = 0.0f;
    float newDistance = 0.0f;
    float startDistance = 0.0f;
    float endDistance = 0.0f;

    // State.
    bool actionIsActive = true;

    void CalculateTrueDistance(float overallDistance);
    void ActivateAction() { actionIsActive = true; }
    void DeacticateAction() { actionIsActive = false; }
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
