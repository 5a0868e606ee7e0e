#include "camera/CameraSetter.h"

#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"

namespace holdrun {

void CameraSetter::CalculateTrueDistance(float overallDistance) {
    if (!splinePositioner) splinePositioner = gameObject()->GetComponent<SplinePositioner>();
    const float onPart = splinePositioner ? splinePositioner->distance : 0.0f;
    trueDistance = onPart + overallDistance;
    newDistance = trueDistance + distanceOffset;
    startDistance = trueDistance + startDistanceOffset;
    endDistance = trueDistance + endDistanceOffset;
}

void CameraSetter::DescribeFields(FieldVisitor& v) {
    v.Setting("distanceOffset", distanceOffset);
    v.Setting("startDistanceOffset", startDistanceOffset);
    v.Setting("endDistanceOffset", endDistanceOffset);
    v.Setting("action", action);
    v.Setting("changeSetting", changeSetting);
    v.Setting("timeToChange", timeToChange);
    v.Setting("setAnimationOffset", setAnimationOffset);
    v.Reference("splinePositioner", splinePositioner);
    v.State("trueDistance", trueDistance);
    v.State("newDistance", newDistance);
    v.State("startDistance", startDistance);
    v.State("endDistance", endDistance);
}

}  // namespace holdrun
