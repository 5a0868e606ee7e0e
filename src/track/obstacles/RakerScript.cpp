#include "track/obstacles/RakerScript.h"

#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace holdrun {

void RakerScript::Start() {
    if (SplinePositioner* p = splinePositioner.Get(); p && !boxCollider)
        boxCollider = p->gameObject()->GetComponentInChildren<BoxCollider>(true);
    RebuildPathIfMoved();
}

void RakerScript::LateUpdate() {
    SplinePositioner* p = splinePositioner.Get();
    if (!p) return;
    RebuildPathIfMoved();
    p->Rebuild();
    if (isWorking)
        thisDistance =
            overallDistance > 0.0f ? overallDistance * Clamp01(p->distance / overallDistance) : 0.0f;
}

void RakerScript::DescribeFields(FieldVisitor& v) {
    v.Reference("splinePositioner", splinePositioner);
    v.Setting("forwardOffset", forwardOffset);
    v.Setting("distanceDrag", distanceDrag);
    v.Setting("reviveTime", reviveTime);
    v.Reference("boxCollider", boxCollider);
    v.State("isWorking", isWorking);
    v.State("overallDistance", overallDistance);
    v.State("startDistance", startDistance);
    v.State("thisDistance", thisDistance);
}

void RakerScript::StartWorking() {
    isWorking = true;
    if (SplinePositioner* p = splinePositioner.Get()) startDistance = thisDistance = p->distance;
}

void RakerScript::EndWorking() {
    // Raked runners are let go here once raking takes hold of them.
    isWorking = false;
}

void RakerScript::RebuildPathIfMoved() {
    SplinePositioner* p = splinePositioner.Get();
    SplineComputer* path = p ? p->spline.Get() : nullptr;
    Transform* nodes = path ? path->nodesParent.Get() : nullptr;
    if (!nodes) return;
    const glm::mat4& placed = nodes->localToWorldMatrix();
    if (placed == pathPlacedAt) return;
    pathPlacedAt = placed;
    path->Rebuild();
    overallDistance = path->CalculateLength();
}

}  // namespace holdrun
