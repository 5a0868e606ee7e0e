#include "camera/CameraSetter.h"

#include "platform/core/GameObject.h"
#include "platform/anim/SplineComputer.h"

namespace holdrun {

void CameraSetter::CalculateTrueDistance(float overallDistance) {
    if (!splinePositioner) splinePositioner = gameObject()->GetComponent<SplinePositioner>();
    const float onPart = splinePositioner ? splinePositioner->distance : 0.0f;
    trueDistance = onPart + overallDistance;
    newDistance = trueDistance + distanceOffset;
    startDistance = trueDistance + startDistanceOffset;
    endDistance = trueDistance + endDistanceOffset;
}

void CameraSetter::RemapReferences(const CloneMap& map) {
    map.Remap(splinePositioner);
}

}  // namespace holdrun
