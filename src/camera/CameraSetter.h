#pragma once
// A placement marker on the track: where it lies (its track distance), the camera pose it asks
// for (its child "TargetCameraTr", whose disabled camera holds the field of view), and the track
// action runners perform when they reach it. A disabled marker is no camera placement, but still
// carries its action and its obstacles.
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class PersScript;
class SplinePositioner;
class Transform;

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

    // The track action's own settings, from the marker.
    float regionAccTime = 0.0f;  // the region speed ramp; no ramp while regionMaxSpeed is 0
    AnimationCurve regionAccCurve = AnimationCurve::Linear();
    float regionMaxSpeed = 0.0f;
    float narrowRunTargetX = 1.0f;
    AnimationCurve narrowRunCurve = AnimationCurve::Linear();
    float actionFloat = 0.0f;    // the near clipping plane, for "Change Camera Near Clipping Plane"
    int targetSettingIndex = 0;  // the colour scheme a changeSetting marker turns the level to
    float changeTime = 0.0f;     // seconds; 0 changes at once

    // Set-up: the objects the action works on, found where the obstacle's kind built them.
    Handle<Transform> actionTargetTr;
    std::vector<Handle<Transform>> objectsToTransfer;  // one per lane slot, by sibling index
    // Set-up.
    Handle<SplinePositioner> splinePositioner;
    float trueDistance = 0.0f;
    float newDistance = 0.0f;
    float startDistance = 0.0f;
    float endDistance = 0.0f;

    // State.
    bool actionIsActive = true;
    Handle<PersScript> persScriptInAction;  // the runner the obstacle holds

    void CalculateTrueDistance(float overallDistance);
    void ActivateAction() { actionIsActive = true; }
    void DeacticateAction() { actionIsActive = false; }
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
