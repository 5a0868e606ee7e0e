// Hanging traversals: the rope (hands on targets riding the path), the glider plane, the two
// grinders' catch, and the monkey bars, whose clip's hip swing is turned into distance.
#include "boosts/InvincibilityManager.h"
#include "camera/CameraSetter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/JiggleBone.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/ParticleSystem.h"
#include "play/GameSeeds.h"
#include "runner/HandTargetScript.h"
#include "runner/IKHandsFREE.h"
#include "runner/PersScript.h"

namespace holdrun {
namespace {

constexpr float kSpinnerCatchAhead = 0.67f;  // where the drums hold a caught runner, past the marker
constexpr float kMonkeyBarMaxSwing = 0.4f;   // a larger hip step in one frame is the clip wrapping

// The holder's object for this runner's lane slot; none when the slot has no object.
Transform* LaneObject(const CameraSetter& holder, int siblingIndex) {
    if (siblingIndex < 0 || siblingIndex >= static_cast<int>(holder.objectsToTransfer.size())) return nullptr;
    return holder.objectsToTransfer[static_cast<size_t>(siblingIndex)].Get();
}

void PlayAt(ParticleSystem* ps, const glm::vec3& position, const glm::quat& rotation) {
    if (!ps) return;
    ps->transform()->SetPositionAndRotation(position, rotation);
    ps->Play();
}

}  // namespace

void PersScript::DescribeHangingFields(FieldVisitor& v) {
    v.Reference("IKHandScripts", IKHandScripts);
    v.Reference("ikHands", ikHands);
    v.Setting("leftIKOffset", leftIKOffset);
    v.Setting("rightIKOffset", rightIKOffset);
    v.Setting("ropeHangLift", ropeHangLift);
    v.State("ropeLift", ropeLift);
    v.Reference("planeTr", planeTr);
    v.Setting("timeInSpinnerGrinder", timeInSpinnerGrinder);
    v.Setting("timeInTarnGrinder", timeInTarnGrinder);
    v.Reference("caughtByGrinder", caughtByGrinder);
    v.Reference("grinderPS_1", grinderPS_1);
    v.Reference("grinderPS_2", grinderPS_2);
    v.State("readMonkeyBarMoveB", readMonkeyBarMoveB);
    v.Setting("monkeyBarAnimSpeed", monkeyBarAnimSpeed);
    v.Setting("monkeyBarsAnimationK", monkeyBarsAnimationK);
    v.State("monkeyHoldDepth", monkeyHoldDepth);
}

// ---------------------------------------------------------------- rope

void PersScript::StartRope() {
    if (Animator* a = animator.Get()) a->SetBool("RopeB", true);
    ropedB = true;
    SplineComputer* path = splineFollower ? splineFollower->spline.Get() : nullptr;
    for (auto& h : IKHandScripts)
        if (HandTargetScript* target = h.Get()) {
            target->Follow(path, *this);
            target->gameObject()->SetActive(true);
        }
    RopeHands();
    if (IKHandsFREE* ik = ikHands.Get()) {
        ik->UseRopeAttach();
        ik->SetWeights(1.0f, 0.0f);  // the rope's targets say where, not how a hand turns
        ik->SetEnabled(true);
    }
    HoldHandsStill(true);
}

void PersScript::EndRope() {
    if (!ropedB) return LogCannotPerform("EndRope", "it is not on a rope");
    if (Animator* a = animator.Get()) a->SetBool("RopeB", false);
    ropedB = false;
    for (auto& h : IKHandScripts)
        if (HandTargetScript* target = h.Get()) target->gameObject()->SetActive(false);
    if (IKHandsFREE* ik = ikHands.Get()) ik->SetEnabled(false);
    HoldHandsStill(false);
}

void PersScript::RopeHands() {
    const float k = ropedInjuryB ? 0.5f : 1.0f;
    const float offsets[2] = {leftIKOffset * k, rightIKOffset};
    for (size_t i = 0; i < IKHandScripts.size(); ++i)
        if (HandTargetScript* target = IKHandScripts[i].Get()) {
            target->offset = offsets[i];
            target->UpdateHand();
        }
}

// The runner rises to hang from the rope and comes down again after it, over a few frames.
void PersScript::RopeLift(float deltaTime) {
    constexpr float kLiftSpeed = 3.0f;
    const float want = ropedB ? ropeHangLift : 0.0f;
    if (ropeLift == want) return;
    ropeLift = MoveTowards(ropeLift, want, kLiftSpeed * deltaTime);
    if (SplineFollower* f = splineFollower.Get()) {
        f->offset.y = followerOffset.y + ropeLift;
        PlaceCarrierNow();
    }
}

// Hands on a grip stay on it: neither the arms nor the trunk under them sway behind the clip.
void PersScript::HoldHandsStill(bool hold) {
    for (auto& j : handJiggles)
        if (JiggleBone* b = j.Get()) b->SetEnabled(!hold && enableJiggle);
    for (auto& j : spineJiggles)
        if (JiggleBone* b = j.Get()) b->SetEnabled(!hold && enableJiggle);
}

// ---------------------------------------------------------------- glider

void PersScript::StartGlider(CameraSetter& holder) {
    Transform* plane = LaneObject(holder, siblingIndex);
    planeTr = plane;
    if (plane) {
        plane->SetParent(carrier(), false);
        plane->SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Transform* grips = plane->Find("IK_Hands_Targets");
        IKHandsFREE* ik = ikHands.Get();
        if (grips && grips->childCount() >= 2 && ik) {
            ik->UsePlaneAttach(grips->GetChild(0), grips->GetChild(1));
            ik->UpdateWeights(1.0f);
            ik->SetEnabled(true);
            HoldHandsStill(true);
        }
    }
    if (Animator* a = animator.Get()) {
        if (injuredB)
            a->Play("PlaneSwing");
        else
            a->SetTrigger("StartGliderT");
    }
    Regenerate();
    glideB = true;
}

void PersScript::FinishGlider(CameraSetter& /*holder*/) {
    // A trigger left set would fly the next glider off as soon as it was caught.
    if (!glideB) return LogCannotPerform("FinishGlider", "it is not gliding");
    if (Animator* a = animator.Get()) a->SetTrigger("FinishGliderT");
    if (IKHandsFREE* ik = ikHands.Get()) ik->SetEnabled(false);
    HoldHandsStill(false);
    if (Transform* plane = planeTr.Get()) {
        if (Transform* flights = plane->Find("Plane_Paths"); flights && flights->childCount() > 0)
            flights->GetChild(GameSeeds::effects.Range(0, flights->childCount()))
                ->gameObject()
                ->SetActive(true);
        plane->SetParent(nullptr, true);
    }
    planeTr.Reset();
    glideB = false;
}

// ---------------------------------------------------------------- grinders

// An invincible player runs through a grinder: a grinder that was holding it lets it go, so it
// neither stays caught nor waits there for the rest of its invincibility.
bool PersScript::SparedByGrinder(CameraSetter& holder) {
    if (!isPlayer || !InvincibilityManager::IsInvincible()) return false;
    if (holder.persScriptInAction.Get() == this) holder.persScriptInAction.Reset();
    return true;
}

// A grinder lets its runner go when its cut has been made; a runner it let go uncut (no cutter, or
// a cut that did not land) runs on rather than being caught again for ever.
void PersScript::SpinnerGrinder(CameraSetter& holder) {
    if (SparedByGrinder(holder)) return;
    if (!holder.actionIsActive || spinnerGrinderB || injuredB || caughtByGrinder.Get() == &holder) return;
    caughtByGrinder = &holder;
    Animator* a = animator.Get();
    if (a && !mouseHolded) a->Play("Idle");
    if (a) a->SetTrigger("SpinnerGrinderT");
    SetNewOverallDistanceImmediately(holder.trueDistance + kSpinnerCatchAhead);
    SetBendRatio(0.0f, false);
    Transform* cutter = LaneObject(holder, siblingIndex);
    grinderCutter = cutter ? cutter->gameObject() : nullptr;
    GrinderCut(timeInSpinnerGrinder);
    holder.persScriptInAction = this;
    PlayAt(grinderPS_1.Get(), transform()->position(), transform()->rotation());
    StartGrinderHaptic();
    spinnerGrinderB = true;
}

void PersScript::TarnGrinder(CameraSetter& holder) {
    if (SparedByGrinder(holder)) return;
    if (!holder.actionIsActive || tarnGrinderB || injuredB || caughtByGrinder.Get() == &holder) return;
    caughtByGrinder = &holder;
    if (Animator* a = animator.Get()) a->SetTrigger("TarnGrinderT");
    SetBendRatio(0.0f, false);
    Transform* pivot = LaneObject(holder, siblingIndex);
    grinderCutter = pivot && pivot->childCount() > 0 ? pivot->GetChild(0)->gameObject() : nullptr;
    if (pivot) {
        // The pivot turns its cutter toward the runner it caught, keeping its own right axis.
        const glm::vec3 d = transform()->position() - pivot->position();
        const glm::vec3 look = glm::cross(pivot->right(), d);
        if (glm::length(look) > 1e-5f && glm::length(d) > 1e-5f)
            pivot->SetRotation(LookRotation(glm::normalize(look), glm::normalize(d)));
    }
    GrinderCut(timeInTarnGrinder);
    holder.persScriptInAction = this;
    if (const Transform* target = holder.actionTargetTr.Get())
        PlayAt(grinderPS_2.Get(), target->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    PlayAt(grinderPS_1.Get(), transform()->position(), transform()->rotation());
    StartGrinderHaptic();
    tarnGrinderB = true;
}

// ---------------------------------------------------------------- monkey bars

void PersScript::StartMonkeyBars() {
    monkeyBarsB = readMonkeyBarMoveB = true;
    Regenerate();
    if (Animator* a = animator.Get()) {
        a->SetFloat("MonkeyBarSpeed", monkeyBarAnimSpeed);
        a->SetTrigger("StartMonkeyBars");
    }
    lastDizzyBoneZ = thisDizzyBoneZ;
}

void PersScript::EndMonkeyBars() {
    // An injured runner would crawl off bars it never hung from.
    if (!monkeyBarsB) return LogCannotPerform("EndMonkeyBars", "it is not on monkey bars");
    monkeyBarsB = readMonkeyBarMoveB = false;
    Animator* a = animator.Get();
    if (injuredB) {
        SetCuttedTrailWithDelay(spineBones[0].Get(), 0.4f, true);
        crowlB = true;
        if (a) a->SetBool("CrowlB", true);
        targetSpeed = 0.0f;
        if (const Transform* hips = spineBones[0].Get())
            thisDizzyBoneZ = lastDizzyBoneZ = hips->localPosition().z + 0.9f;
    }
    if (a) a->SetTrigger("EndMonkeyBars");
}

void PersScript::StartToReadMonkeyBars() {
    if (!monkeyBarsB) return;
    lastDizzyBoneZ = thisDizzyBoneZ;
    readMonkeyBarMoveB = true;
}

void PersScript::StopToReadMonkeyBars() {
    if (!monkeyBarsB) return;
    readMonkeyBarMoveB = false;
    if (const Transform* hand = monkeyTargetHand.Get())
        monkeyHoldDepth = carrier()->InverseTransformPoint(hand->position()).z;
}

// The clip's hips walk a little each frame; that walk, per second, is the speed. Read per second
// rather than per frame, so the bars take the same time at any frame rate.
float PersScript::MonkeyBarsSpeed(bool held, float deltaTime) {
    const float d = thisDizzyBoneZ - lastDizzyBoneZ;
    lastDizzyBoneZ = thisDizzyBoneZ;
    if (!held || !readMonkeyBarMoveB || !(deltaTime > 0.0f)) return 0.0f;
    if (d < 0.0f || d > kMonkeyBarMaxSwing) return 0.0f;
    return monkeyBarsAnimationK * d / deltaTime;
}

// Between two reaches the hand on the bar stays where it holds: the hips swing under it.
void PersScript::MonkeyBarHold() {
    transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (readMonkeyBarMoveB) return;
    thisDizzyBoneZ = lastDizzyBoneZ;
    Transform* hips = dizzyBoneZToRead.Get();
    const Transform* hand = monkeyTargetHand.Get();
    if (!hips || !hand) return;
    const float drift = monkeyHoldDepth - carrier()->InverseTransformPoint(hand->position()).z;
    glm::vec3 p = hips->localPosition();
    p.z += Clamp(drift, -kMonkeyBarMaxSwing, kMonkeyBarMaxSwing);
    hips->SetLocalPosition(p);
}

}  // namespace holdrun
