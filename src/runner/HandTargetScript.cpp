/*
 * Places a hand's target by steering a SplineFollower: Follow() ties it to a path and a runner,
 * and UpdateHand() must be called for each move, since the class has no tick of its own.
 */
#include "runner/HandTargetScript.h"

#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "runner/PersScript.h"

namespace holdrun {

void HandTargetScript::DescribeFields(FieldVisitor& v) {
    v.Setting("height", height);
    v.Reference("splineFollower", splineFollower);
    v.State("offset", offset);
    v.Reference("persScript", persScript);
}

void HandTargetScript::Follow(SplineComputer* path, PersScript& runner) {
    persScript = &runner;
    if (!splineFollower) {
        splineFollower = gameObject()->GetComponent<SplineFollower>();
        if (!splineFollower) splineFollower = gameObject()->AddComponent<SplineFollower>();
    }
    SplineFollower* f = splineFollower.Get();
    f->spline = path;
    // The lane is copied here, and UpdateHand() renews only the distance.
    f->offset = {runner.followerOffset.x, runner.followerOffset.y + height};
}

void HandTargetScript::UpdateHand() {
    SplineFollower* f = splineFollower.Get();
    const PersScript* runner = persScript.Get();
    if (!f || !runner || !f->spline) return;
    // A runner at 40 m with an offset of 1.5 puts the hand at 41.5 m.
    f->SetDistance(offset + runner->thisDistance);
    f->FollowNow();
}

}  // namespace holdrun
