#include "slicing/CutterTrigger.h"

#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/PersScript.h"
#include "track/ObstacleScript.h"

namespace holdrun {

void CutterTrigger::Awake() {
    boxCollider = gameObject()->GetComponent<BoxCollider>();
}

void CutterTrigger::Start() {
    splinePositioner = gameObject()->GetComponentInParent<SplinePositioner>();
    if (SplinePositioner* p = splinePositioner.Get()) {
        p->Rebuild();
        thisDistance = p->distance;
    }
    obstacleScript = gameObject()->GetComponentInParent<ObstacleScript>();
}

void CutterTrigger::DescribeFields(FieldVisitor& v) {
    v.Setting("CuttingType", CuttingType);
    v.Setting("HitType", HitType);
    v.Setting("isCutObstacle", isCutObstacle);
    v.Setting("isSaw", isSaw);
    v.Setting("newPersHitSpeed", newPersHitSpeed);
    v.Setting("isSafeForVertical", isSafeForVertical);
    v.Setting("isSafeForHorizontal", isSafeForHorizontal);
    v.Setting("minSafeBendRatio", minSafeBendRatio);
    v.Setting("setNewBendOnCut", setNewBendOnCut);
    v.Setting("bendRatioOnCut", bendRatioOnCut);
    v.Setting("cutDelay", cutDelay);
    v.Setting("closed", closed);
    v.Setting("mayCut", mayCut);
    v.Reference("cutterTriggerSets", cutterTriggerSets);
    v.Reference("splinePositioner", splinePositioner);
    v.State("thisDistance", thisDistance);
    v.Reference("obstacleScript", obstacleScript);
    v.Reference("persScript", persScript);
    v.Reference("boxCollider", boxCollider);
}

}  // namespace holdrun
