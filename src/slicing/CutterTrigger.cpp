/*
 * Decides what a blade does to a runner that touches it: nothing, a hit, a nudge along the track
 * or a cut. OnTriggerEnter leads to ChecksForCutCucumber, which stores the runner and its target
 * in persScript and _target; the Process methods and CutCucumber read those members, so they act
 * on the runner checked last. A cut is then planned with the runner, queued for the end of the
 * frame, or passed straight to the Cutter by AskCutter.
 */
#include "slicing/CutterTrigger.h"

#include <algorithm>
#include <cmath>

#include "boosts/InvincibilityManager.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "runner/PersScript.h"
#include "slicing/Cutter.h"
#include "slicing/CutterTarget.h"
#include "track/ObstacleScript.h"

namespace holdrun {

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
    v.Reference("_target", _target);
    v.Reference("_cutter", _cutter);
    v.Reference("boxCollider", boxCollider);
    for (PlannedCut& c : plannedCuts) {
        c.Player.Describe(v, "plannedCuts");
        v.Reference("plannedCuts", c.Target);
    }
}

// ---------------------------------------------------------------- set-up

void CutterTrigger::Awake() {
    boxCollider = gameObject()->GetComponent<BoxCollider>();
}

void CutterTrigger::Start() {
    _cutter = gameObject()->GetComponent<Cutter>();
    splinePositioner = gameObject()->GetComponentInParent<SplinePositioner>();
    if (SplinePositioner* p = splinePositioner.Get()) {
        p->Rebuild();
        thisDistance = p->distance;
    }
    // May stay null; the cut window then comes from the runner's own distances.
    obstacleScript = gameObject()->GetComponentInParent<ObstacleScript>();
}

// ---------------------------------------------------------------- event handlers

void CutterTrigger::OnTriggerEnter(Collider& other) {
    if (mayCut && other.gameObject()->CompareTag("Cucumber")) ChecksForCutCucumber(&other, nullptr);
}

// ---------------------------------------------------------------- operations

void CutterTrigger::ChecksForCutCucumber(Collider* other, Transform* otherParent) {
    // The collider wins when both arguments are given. With neither, no runner is found and the
    // call ends without touching the stored state.
    const GameObject* from = other ? other->gameObject() : otherParent ? otherParent->gameObject() : nullptr;
    CutterTarget* target = from ? from->GetComponentInParent<CutterTarget>() : nullptr;
    PersScript* runner = target ? target->persScript.Get() : nullptr;
    if (!runner) return;
    _target = target;
    persScript = runner;
    // Invincibility spares the player only; other runners go on to the checks below.
    if (runner->isPlayer && InvincibilityManager::IsInvincible()) return;

    // A blade not marked as a cutting obstacle merely hits an uninjured runner. An injured one
    // falls through and may be cut by it.
    if (!isCutObstacle && !runner->injuredB) {
        if (HitType == EObstacleHitType::Frontal)
            runner->FrontalHit(boxCollider.Get());
        else
            runner->Hit(newPersHitSpeed, boxCollider.Get());
        if (runner->isPlayer) runner->HitHaptic();
        return;
    }
    // A blade cuts the same runner once. The list is filled in CutCucumber, so a contact that
    // ended in a nudge or a safe pass does not count.
    const bool alreadyCut = std::find(runner->alreadyCuttedBy.begin(), runner->alreadyCuttedBy.end(),
                                      Handle<CutterTrigger>(this)) != runner->alreadyCuttedBy.end();
    if (alreadyCut) return;
    if (runner->injuredB && !runner->CanBeCuttedBy(*this)) return;
    if (runner->isPlayer) runner->SliceHaptic();
    if (CuttingType == EObstacleCuttingType::Horizontal)
        ProcessHorizontalCut();
    else
        ProcessUndefinedCut();
}

void CutterTrigger::ProcessHorizontalCut() {
    PersScript* runner = persScript.Get();
    // A runner in its jump has its legs tucked over a low blade: the jump is the answer to one.
    if (!runner || runner->crowlB || runner->inJump) return;
    CutCucumber();
}

void CutterTrigger::ProcessUndefinedCut() {
    PersScript* runner = persScript.Get();
    if (!runner) return;
    if (isSafeForVertical) {
        float windowStart = runner->cutObstacleDistance;
        float windowEnd = runner->noncutObstacleDistance;
        // The obstacle's own window applies only if both of its distances are set. An obstacle at
        // 100 with distances -2 and 3 gives a window from 98 to 103.
        if (const ObstacleScript* o = obstacleScript.Get();
            o && o->cutDistance != 0.0f && o->nonCutDistance != 0.0f) {
            windowStart = o->overallObstacleDistance + o->cutDistance;
            windowEnd = o->overallObstacleDistance + o->nonCutDistance;
        }
        // A bend of 0.15 either way is still upright, 0.2 is not. Upright or dizzy runners are
        // never cut in this branch but moved off the blade, forwards or backwards depending on
        // their side of trueObstacleDistance.
        const bool upright = !runner->swimB && std::fabs(runner->bendRatio) < 0.2f;
        if (upright || runner->dizzyB) {
            runner->CalculateSafeZones();
            // Both distances along the whole track: past the first part, a distance along the
            // current part would always read as short of the blade and push a runner back into it.
            runner->ChangeDistanceImmediately(
                runner->overallDistance < runner->trueObstacleDistance ? kNudge : -kNudge, false);
            return;
        }
        const std::string& name = runner->gameObject()->GetName();
        // Both ends of the window belong to the cut: with 98 to 103, a runner at 98 is cut, one at
        // 97 is nudged forward unless the blade is closed, and one at 104 passes with a log line.
        if (runner->overallDistance < windowStart) {
            Log::Raw(ELogLevel::Info, name + " has PreCut");
            runner->CalculateSafeZones();
            if (!closed) runner->ChangeDistanceImmediately(kNudge, false);
        } else if (runner->overallDistance > windowEnd) {
            Log::Raw(ELogLevel::Info, name + " has PostCut");
        } else {
            CutCucumber();
        }
        return;
    }
    // The bend counts in both directions, and one exactly equal to minSafeBendRatio is still cut.
    if (isSafeForHorizontal && (runner->crowlB || std::fabs(runner->bendRatio) > minSafeBendRatio)) return;
    CutCucumber();
}

void CutterTrigger::CutCucumber() {
    PersScript* runner = persScript.Get();
    CutterTarget* target = _target.Get();
    if (!runner || !target) return;
    // Recorded before the cut is carried out, so another contact with this blade is turned away
    // while a delayed or queued cut is pending.
    runner->alreadyCuttedBy.emplace_back(this);
    runner->canBeCuttedBy = this;
    if (setNewBendOnCut) runner->SetBendRatio(bendRatioOnCut, false);
    // The size already includes this blade, so the first blade to cut a runner skips the delay and
    // the second and later ones wait for cutDelay.
    if (runner->alreadyCuttedBy.size() > 1 && cutDelay > 0.0f) {
        runner->PlanCut(*this, cutDelay);
        return;
    }
    if (setNewBendOnCut) {
        QueueEndOfFrameCut(*runner, *target, *this);
        return;
    }
    Log::Raw(ELogLevel::Warning, std::string("CUT ERROR ") + (runner->crowlB ? "True" : "False"));
    AskCutter(*runner, *target);
}

void CutterTrigger::EndFrameCutM(PersScript& newPersScript) {
    persScript = &newPersScript;
    _target = newPersScript.cutterTarget;
    // The cut joins this trigger's queue, but the routine is started on the runner.
    if (CutterTarget* t = _target.Get()) QueueEndOfFrameCut(newPersScript, *t, newPersScript);
}

void CutterTrigger::QuickCutPersScript(PersScript& thisPersScript) {
    if (CutterTarget* t = thisPersScript.cutterTarget.Get()) AskCutter(thisPersScript, *t);
}

float CutterTrigger::FindNearestFloat(float thisFloat, float minusZone, float plusZone) {
    // Tested first, because equal zones would otherwise count as a tie and return 0. Between zones
    // 1 and 9, a value of 4 returns 1, and 5 is a tie that returns 0.
    if (minusZone == plusZone) return plusZone;
    const float toMinus = std::fabs(thisFloat - minusZone);
    const float toPlus = std::fabs(thisFloat - plusZone);
    if (toMinus == toPlus) return 0.0f;
    return toMinus < toPlus ? minusZone : plusZone;
}

// ---------------------------------------------------------------- private helpers

void CutterTrigger::AskCutter(PersScript& runner, CutterTarget& target) {
    // An empty handle is looked up again, so a cut can be asked for before Start has filled it.
    Cutter* cutter = _cutter ? _cutter.Get() : gameObject()->GetComponent<Cutter>();
    if (!cutter) {
        Log::Once(ELogLevel::Warning, "CutterTrigger.NoCutter", "Cutter",
                  gameObject()->GetName() + ": a blade volume without a Cutter cuts nothing");
        return;
    }
    _cutter = cutter;
    // The cutting plane is given by the blade's position and its downward direction.
    cutter->Cut(target, this, transform()->position(), -transform()->up(), &runner, nullptr,
                gameObject()->GetName());
}

void CutterTrigger::QueueEndOfFrameCut(PersScript& runner, CutterTarget& target, Behaviour& routineOwner) {
    plannedCuts.push_back({RunnerRef(&runner), Handle<CutterTarget>(&target)});
    // One routine serves all cuts queued in a frame; a second request in that frame just adds to
    // the list the waiting routine will read.
    if (endOfFrameRoutineFrame == Time::frameCount()) return;
    endOfFrameRoutineFrame = Time::frameCount();
    routineOwner.StartRoutine(EndOfFrameCuts(Handle<CutterTrigger>(this)));
}

Routine CutterTrigger::EndOfFrameCuts(Handle<CutterTrigger> trigger) {
    co_await WaitForEndOfFrame();
    // The trigger may be destroyed during the wait, so it is reached through a handle and checked
    // before its members are used.
    CutterTrigger* self = trigger.Get();
    if (!self) co_return;
    // Moving the queue into a local keeps the loop valid if a cut queues another one.
    std::vector<PlannedCut> cuts = std::move(self->plannedCuts);
    self->plannedCuts.clear();
    // Without this reset, a cut queued later in the same frame would find the frame number taken
    // and start no routine.
    self->endOfFrameRoutineFrame = -1;
    for (PlannedCut& c : cuts) {
        PersScript* runner = c.Player.Get();
        CutterTarget* target = c.Target.Get();
        // Runner and target are resolved just before their own cut, so a pair that lost either one
        // is skipped and the rest still run.
        if (runner && target) self->AskCutter(*runner, *target);
    }
}

}  // namespace holdrun
