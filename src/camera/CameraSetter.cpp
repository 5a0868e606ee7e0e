/*
 * Turns a marker's place on its own track part into distances along the whole track.
 * CalculateTrueDistance has to run before CameraSetterManager registers the marker, because
 * registration copies the results into its lists and does not read them again.
 */
#include "camera/CameraSetter.h"

#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "runner/PersScript.h"

namespace holdrun {

void CameraSetter::DescribeFields(FieldVisitor& v) {
    v.Setting("distanceOffset", distanceOffset);
    v.Setting("startDistanceOffset", startDistanceOffset);
    v.Setting("endDistanceOffset", endDistanceOffset);
    v.Setting("transitCameraWithDistance", transitCameraWithDistance);
    v.Setting("lockPersRotation", lockPersRotation);
    v.Setting("lockPersPos", lockPersPos);
    v.Setting("cameraRotatorEuler", cameraRotatorEuler);
    v.Setting("timeToChange", timeToChange);
    v.Reference("objectToHide", objectToHide);
    v.Setting("action", action);
    v.Setting("changeSetting", changeSetting);
    v.Setting("setAnimationOffset", setAnimationOffset);
    v.Setting("regionAccTime", regionAccTime);
    v.Setting("regionMaxSpeed", regionMaxSpeed);
    v.Setting("narrowRunTargetX", narrowRunTargetX);
    v.Setting("actionFloat", actionFloat);
    v.Setting("targetSettingIndex", targetSettingIndex);
    v.Setting("changeTime", changeTime);
    v.Reference("actionTargetTr", actionTargetTr);
    v.Reference("objectsToTransfer", objectsToTransfer);
    v.Reference("splinePositioner", splinePositioner);
    v.State("trueDistance", trueDistance);
    v.State("newDistance", newDistance);
    v.State("startDistance", startDistance);
    v.State("endDistance", endDistance);
    v.State("actionIsActive", actionIsActive);
    v.Reference("persScriptInAction", persScriptInAction);
}

// overallDistance is the track length before this part. With 100 before it, the marker 12 along
// and a distanceOffset of -5, trueDistance is 112 and newDistance 107.
void CameraSetter::CalculateTrueDistance(float overallDistance) {
    // Looked up once and kept; a marker without a positioner counts as lying at the start of its
    // part.
    if (!splinePositioner) splinePositioner = gameObject()->GetComponent<SplinePositioner>();
    const float onPart = splinePositioner ? splinePositioner->distance : 0.0f;
    trueDistance = onPart + overallDistance;
    // The camera placement is passed at newDistance, while obstacles and the finish use
    // trueDistance, so the offset moves the camera change alone.
    newDistance = trueDistance + distanceOffset;
    startDistance = trueDistance + startDistanceOffset;
    endDistance = trueDistance + endDistanceOffset;
}

}  // namespace holdrun
