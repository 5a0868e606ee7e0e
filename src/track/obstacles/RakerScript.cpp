/*
 * Carries touched runners along with a head that moves on its own path. StartWorking opens a
 * stroke; while it lasts, OnTriggerEnter adds runners to rakedPersScripts and LateUpdate gives
 * them the head's current distance. EndWorking releases them and empties the list for the next
 * stroke. The path length used to limit that distance is measured again when the path's nodes have
 * a new world matrix.
 */
#include "track/obstacles/RakerScript.h"

#include "boosts/InvincibilityManager.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/PersScript.h"
#include "track/obstacles/RunnerContact.h"

namespace holdrun {

void RakerScript::Start() {
    if (!boxCollider) boxCollider = gameObject()->GetComponent<BoxCollider>();
    // The collider may sit on the positioner's object or below it, so that is searched when this
    // object has none.
    if (SplinePositioner* p = splinePositioner.Get(); p && !boxCollider)
        boxCollider = p->gameObject()->GetComponentInChildren<BoxCollider>(true);
    rakedPersScripts.reserve(4);
    RebuildPathIfMoved();
}

void RakerScript::LateUpdate() {
    SplinePositioner* p = splinePositioner.Get();
    if (!p) return;
    // Done before the isWorking test, so the path is already right for its new place when a stroke
    // begins.
    RebuildPathIfMoved();
    p->Rebuild();
    if (!isWorking) return;
    // Holds the distance between 0 and the path's length: on a path 8 long, 9.5 becomes 8. A
    // length of 0 would divide by zero, so it gives 0.
    thisDistance = overallDistance > 0.0f ? overallDistance * Clamp01(p->distance / overallDistance) : 0.0f;
    for (const Handle<PersScript>& h : rakedPersScripts)
        if (PersScript* runner = h.Get()) runner->SetNewThisDistanceImmediately(forwardOffset + thisDistance);
}

void RakerScript::OnTriggerEnter(Collider& other) {
    if (!isWorking) return;
    PersScript* runner = RunnerContact::RunnerOf(other, boxCollider.Get());
    if (!runner || runner->jumpOverB || (runner->isPlayer && InvincibilityManager::IsInvincible())) return;
    // A runner already held is skipped, otherwise a second touch would start its rake again and
    // end it twice.
    for (const Handle<PersScript>& h : rakedPersScripts)
        if (h.Get() == runner) return;
    SplinePositioner* p = splinePositioner.Get();
    if (p) p->Rebuild();
    BoxCollider* box = boxCollider.Get();
    // StartRake takes the box by reference, so without one the runner must not be listed either.
    if (!box) return;
    rakedPersScripts.emplace_back(runner);
    runner->StartRake(*box, p ? p->spline.Get() : nullptr);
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
    v.Reference("rakedPersScripts", rakedPersScripts);
}

void RakerScript::StartWorking() {
    isWorking = true;
    if (SplinePositioner* p = splinePositioner.Get()) startDistance = thisDistance = p->distance;
}

void RakerScript::EndWorking() {
    // A call outside a stroke releases nobody.
    if (!isWorking) return;
    isWorking = false;
    for (const Handle<PersScript>& h : rakedPersScripts)
        if (PersScript* runner = h.Get()) runner->EndRake(distanceDrag, reviveTime);
    rakedPersScripts.clear();
}

void RakerScript::RebuildPathIfMoved() {
    SplinePositioner* p = splinePositioner.Get();
    SplineComputer* path = p ? p->spline.Get() : nullptr;
    Transform* nodes = path ? path->nodesParent.Get() : nullptr;
    if (!nodes) return;
    const glm::mat4& placed = nodes->localToWorldMatrix();
    // pathPlacedAt starts as a zero matrix, which no real placement equals, so the first call that
    // finds nodes measures the path.
    if (placed == pathPlacedAt) return;
    pathPlacedAt = placed;
    // The length is taken from the rebuilt path, so this comes first.
    path->Rebuild();
    overallDistance = path->CalculateLength();
}

}  // namespace holdrun
