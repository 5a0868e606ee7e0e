// What happens to a runner between the moment an obstacle damages it and the moment it is whole
// again: the injury kinds, the knock-over, the revive wait and the regrowth.
#include <algorithm>
#include <limits>

#include "camera/CameraSetterManager.h"
#include "effects/EmojisManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SplineComputer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/device/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RagdollBlender.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Material.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"
#include "slicing/CuttedTrailScript.h"
#include "slicing/MaskCutterController.h"
#include "track/ObstacleDetector.h"
#include "track/ObstacleScript.h"
#include "track/ObstacleStateHandler.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

// Below this the regrowth would divide by nearly nothing: the legs come back at once instead.
constexpr float kMinRegrowSeconds = 0.05f;
constexpr float kUnpushFirstCheck = 0.5f;
constexpr float kUnpushRecheck = 0.1f;
constexpr int kUnpushMaxAttempts = 9;
// The ragdoll's root body must be at or under both limits to count as lying still; a body spinning
// on the spot is still moving.
constexpr float kRestSpeed = 0.4f;
constexpr float kRestTurn = 2.0f;  // radians per second
// A lying runner gets both stand-up timers and the shorter one ends the revive; a runner that kips
// up gets just the longer one.
constexpr float kLyingStandUp = 0.4f;
constexpr float kKipUpStandUp = 1.5f;
constexpr float kBlenderOffDelay = 1.0f;

// This wrapper and the two below accept a null animator, so the injury code can pass
// animator.Get() straight in without a check at each call.
void SetTrigger(Animator* a, std::string_view name) {
    if (a) a->SetTrigger(name);
}
void SetBool(Animator* a, std::string_view name, bool v) {
    if (a) a->SetBool(name, v);
}
void Play(Animator* a, std::string_view state) {
    if (a) a->Play(state);
}
void PlaySource(const Handle<AudioSource>& s) {
    if (AudioSource* source = s.Get()) source->Play();
}

// A tuned impact: integers in the preferences, in hundredths.
float Tuned(std::string_view key) {
    // A stored 75 gives 0.75; a key that was never stored reads as 0, which gives zero strength or
    // duration.
    return static_cast<float>(Preferences::GetInt(key, 0)) / 100.0f;
}

// Drops the height so that two directions can be compared by heading alone, however steeply the
// body lies.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

// Count, and a value outside the enum, both end in "unknown", so the result can be printed without
// a null check. A new kind needs its own case here or it is reported as unknown.
const char* InjuryKindName(EInjuryKind kind) {
    switch (kind) {
        case EInjuryKind::Hit:
            return "hit";
        case EInjuryKind::FrontalHit:
            return "frontal";
        case EInjuryKind::Crowl:
            return "crawl";
        case EInjuryKind::Dizzy:
            return "dizzy";
        case EInjuryKind::Half:
            return "half";
        case EInjuryKind::Hanged:
            return "hanged";
        case EInjuryKind::Grind:
            return "grind";
        case EInjuryKind::Mixer:
            return "mixer";
        case EInjuryKind::Needles:
            return "needles";
        case EInjuryKind::Grinder:
            return "grinder";
        case EInjuryKind::Hammer:
            return "hammer";
        case EInjuryKind::Roll:
            return "roll";
        case EInjuryKind::Pushed:
            return "pushed";
        case EInjuryKind::Count:
            break;
    }
    return "unknown";
}

void PersScript::DescribeInjuryFields(FieldVisitor& v) {
    v.State("hitB", hitB);
    v.State("halfB", halfB);
    v.State("mixerB", mixerB);
    v.State("hummeredB", hummeredB);
    v.State("rollB", rollB);
    v.State("reviveB", reviveB);
    v.State("stopToGrindB", stopToGrindB);
    v.State("regenerationB", regenerationB);
    v.State("canRegenerate", canRegenerate);
    v.State("JustCutted", JustCutted);
    v.State("tarnGrinderB", tarnGrinderB);
    v.State("injuredTimer", injuredTimer);
    v.State("hitMaxSpeed", hitMaxSpeed);
    v.Setting("halfSpeed", halfSpeed);
    v.Setting("gradualRegeneration", gradualRegeneration);
    v.Setting("timeToEmpty", timeToEmpty);
    v.State("jumpTime", jumpTime);
    v.State("jumpTimer", jumpTimer);
    v.State("jumpHeight", jumpHeight);
    v.Setting("crowlJumpHeight", crowlJumpHeight);
    v.Setting("crowlJumpTime", crowlJumpTime);
    v.Setting("uncrowlJumpHeight", uncrowlJumpHeight);
    v.Setting("uncrowlJumpTime", uncrowlJumpTime);
    v.State("unpushAttempts", unpushAttempts);
    // The array elements are visited under one shared name, so only their order tells them apart;
    // the same holds for injuriesTaken below.
    for (glm::vec3& s : hummeredBodyScales) v.Setting("hummeredBodyScales", s);
    v.Setting("legsHummeredScale", legsHummeredScale);
    v.Setting("armsHummeredScale", armsHummeredScale);
    v.Setting("hummeredStarsScale", hummeredStarsScale);
    for (int& n : injuriesTaken) v.State("injuriesTaken", n);
    v.Reference("ragdollBlender", ragdollBlender);
    v.Reference("ragdollParentGO", ragdollParentGO);
    v.Reference("ragdollFloor", ragdollFloor);
    v.Reference("bonesToHit", bonesToHit);
    v.Reference("standUpPivotBone", standUpPivotBone);
    v.Reference("Detector", Detector);
    v.Reference("stunnedStars", stunnedStars);
    v.Reference("maskPlaneTr", maskPlaneTr);
    v.Reference("grinderCutter", grinderCutter);
    v.Reference("dripParentTr", dripParentTr);
    v.Reference("dripEffectGO", dripEffectGO);
    v.Reference("fill_SMR", fill_SMR);
    v.Reference("hands_SMR", hands_SMR);
    v.Reference("legs_SMR", legs_SMR);
    v.Reference("hitAS", hitAS);
    v.Reference("squashAS", squashAS);
    v.Reference("sliceASs", sliceASs);
    v.State("sliceASIndex", sliceASIndex);
    v.Reference("grinderAS", grinderAS);
    v.Setting("maskShader", maskShader);
    v.Setting("normalShader", normalShader);
    v.Setting("maskColor", maskColor);
}

// ---------------------------------------------------------------- the common step

void PersScript::MakeInjured() {
    // The shared part of the injuries that heal through ReviveWait. The order matters: whether a
    // wait is under way has to be read while injuredB and the old routine still stand, because the
    // lines below change both.
    bot.JumpObstacleFailCount += 1;
    // One wait per runner: a repeated injury starts it over rather than running a second one, but
    // keeps the time already waited, so a runner hit again and again (a chilli rain, a needle
    // volley) still regrows once its first wait is over.
    const bool waiting = injuredB && IsRoutineRunning(reviveWaitRoutine) && thisRegenerationTimer > 0.0f;
    // If 1.2 s of a 3 s wait have passed when a second injury lands, the new routine carries on
    // from 1.2 s and ends after 1.8 s more. An inactive object gets no new wait, though the flags
    // below are still set.
    StopRoutine(reviveWaitRoutine);
    if (gameObject()->activeInHierarchy()) reviveWaitRoutine = StartRoutine(ReviveWait(waiting));
    // A grinder's blade has done its work once the injury is recorded. Clearing the handle as well
    // keeps a later, unrelated injury from touching that grinder's blade.
    if (GameObject* g = grinderCutter.Get()) g->SetActive(false);
    grinderCutter = {};
    SetBool(animator.Get(), "InjuredB", true);
    GameManager* gm = gameManager.Get();
    // Tested before injuredB is raised on the next line, so near misses are forced off on the
    // change from whole to injured and not again for repeated injuries.
    if (isPlayer && gm && !injuredB) gm->NearMissForceOff();
    regenerationB = injuredB = true;
    // Unlike the near-miss call above, this counts each call for the player, including an injury
    // taken while already injured.
    if (isPlayer && gm) gm->deathCount += 1;
    superIdleB = false;
    injuredTimer = 0.0f;
}

// ---------------------------------------------------------------- injury kinds

void PersScript::Hit(float newTargetSpeed, Collider* obstacleCollider) {
    // A sliding runner ignores the hit entirely: no counters, no animation, no wait.
    if (slideB) return;
    targetSpeed = 0.0f;
    // The speed passed in is stored aside while targetSpeed stays at zero, so the runner stops now
    // and the caller's value is kept for later use.
    hitMaxSpeed = newTargetSpeed;
    // Regrowth will count this one: a hit is a kick, not a slice.
    slicesCount -= 1;
    // Regenerate adds one to slicesCount for a runner that was not hammered, so a single hit that
    // heals nets 0 slices (-1 + 1) and 1 kick.
    kicksCount += 1;
    HitEffects(obstacleCollider);
    // The state is forced to Idle before the trigger is set, so the hit reaction starts from the
    // same state whatever clip was playing.
    Play(animator.Get(), "Idle");
    SetTrigger(animator.Get(), "HitFromBehind");
    ThrowAccessoriesEOF();
    MakeInjured();
    PlaySource(hitAS);
    EmojisManager::ObstacleHit.Invoke(this);
    hitB = true;
    CountInjury(EInjuryKind::Hit);
}

void PersScript::FrontalHit(Collider* obstacleCollider) {
    // Unlike Hit, this refuses a runner that is already injured, so the slice and kick counters
    // move once however many colliders are met. It does not check for a slide.
    if (injuredB) return;
    targetSpeed = 0.0f;
    if (obstacleCollider) HitEffects(obstacleCollider);
    slicesCount -= 1;
    kicksCount += 1;
    Play(animator.Get(), "Idle");
    SetTrigger(animator.Get(), "FrontalHit");
    ThrowAccessoriesEOF();
    MakeInjured();
    PlaySource(hitAS);
    EmojisManager::ObstacleHit.Invoke(this);
    hitB = true;
    CountInjury(EInjuryKind::FrontalHit);
}

void PersScript::Crowl(bool makeJump) {
    Crowl(0.0f, makeJump, true);
}

void PersScript::Crowl(bool makeJump, bool makeInjured) {
    Crowl(0.0f, makeJump, makeInjured);
}

void PersScript::Crowl(float delay, bool makeJump, bool makeInjured) {
    // Puts the runner into the crawl, at once or after a delay. With makeInjured false, injuredB
    // is left as it was, and Regenerate returns early without injuredB, so crowlB then stays set
    // until an injury has been recorded and healed.
    targetSpeed = 0.0f;
    // A delayed crawl still pending from an earlier call would otherwise raise CrowlB at its own
    // time, in the middle of this one.
    StopRoutine(crowlDelayRoutine);
    // Only the animator waits for the delay: it is held in Idle with CrowlB down until
    // CrowlDelayed raises it. The crowlB member is set below without waiting, so game logic treats
    // the runner as crawling from this call on.
    if (delay > 0.0f) {
        Play(animator.Get(), "Idle");
        SetBool(animator.Get(), "CrowlB", false);
        crowlDelayRoutine = StartRoutine(CrowlDelayed(delay));
    } else {
        SetBool(animator.Get(), "CrowlB", true);
    }
    // Setting the timer to zero with a positive jumpTime is what starts the jump; InjuryTick then
    // moves the body along the curve until the timer reaches jumpTime.
    if (makeJump) {
        jumpTime = crowlJumpTime;
        jumpHeight = crowlJumpHeight;
        jumpTimer = 0.0f;
    }
    if (makeInjured) MakeInjured();
    // Both readings get the same value, so the next difference between them starts from zero. A
    // reading left over from the previous clip would make the change of pose look like hip
    // movement, which is turned into distance.
    if (Transform* hips = dizzyBoneZToRead.Get())
        thisDizzyBoneZ = lastDizzyBoneZ = hips->localPosition().z + 0.9f;
    crowlB = true;
    CountInjury(EInjuryKind::Crowl);
}

Routine PersScript::CrowlDelayed(float delay) {
    co_await WaitForSeconds(delay);
    Log::Info("Runner", "Crowl Delayed");
    SetBool(animator.Get(), "CrowlB", true);
    // Zero marks that no routine is pending, so a later StopRoutine has no finished routine to act
    // on.
    crowlDelayRoutine = 0;
}

void PersScript::Dizzy(bool) {
    // Has to come before MakeInjured, which clears superIdleB.
    if (superIdleB) Play(animator.Get(), "Idle");
    SetBool(animator.Get(), "DizzyB", true);
    targetSpeed = 0.0f;
    MakeInjured();
    // Being dizzy ends the mixer state, which Mixer sets and StopMixer leaves standing.
    mixerB = false;
    if (Transform* hips = dizzyBoneZToRead.Get())
        thisDizzyBoneZ = lastDizzyBoneZ = hips->localPosition().z + 0.9f;
    dizzyB = true;
    CountInjury(EInjuryKind::Dizzy);
}

void PersScript::Half() {
    SetBool(animator.Get(), "HalfB", true);
    // Unlike the other injuries here, this one keeps the runner moving, at halfSpeed rather than
    // zero. Regenerate puts maxSpeed back and shows the hidden hands and legs again.
    targetSpeed = halfSpeed;
    MakeInjured();
    SetMeshShown(hands_SMR, false);
    SetMeshShown(legs_SMR, false);
    halfB = true;
    CountInjury(EInjuryKind::Half);
}

void PersScript::HangedInjury(glm::vec3 injuryPoint) {
    MakeInjured();
    if (Transform* drip = dripParentTr.Get()) {
        // The drip is placed at the wound first, then handed to the spine bone closest to it, so
        // that it moves with that part of the body.
        drip->SetPosition(injuryPoint);
        Transform* nearest = spineBones[0].Get();
        // Larger than any distance in the scene, so the first bone that exists replaces the
        // fallback, the lowest spine bone.
        float best = 1e30f;
        for (const auto& b : spineBones)
            if (Transform* t = b.Get(); t && glm::distance(t->position(), injuryPoint) < best) {
                best = glm::distance(t->position(), injuryPoint);
                nearest = t;
            }
        if (nearest) drip->SetParent(nearest, true);
        // Only the offset along the bone's own y axis is kept; x and z are zeroed, which puts the
        // drip on the bone's axis at the height of the wound.
        drip->SetLocalPosition({0.0f, drip->localPosition().y, 0.0f});
    }
    if (GameObject* d = dripEffectGO.Get()) d->SetActive(true);
    // While this flag is set RopeHands halves the left hand's offset, for instance 0.4 to 0.2.
    // Regenerate clears it and switches the drip off.
    if (ropedB) ropedInjuryB = true;
    CountInjury(EInjuryKind::Hanged);
}

void PersScript::StopToGrind(Transform* bladeTransform) {
    // The body turns maskable and the cut mask follows the blade down it from here on.
    UpdateMaterials(true);
    // This does not call MakeInjured: no revive wait starts and injuredB does not change here. The
    // materials and the count are also changed when there is no mask or blade to follow.
    stopToGrindB = true;
    CountInjury(EInjuryKind::Grind);
    MaskCutterController* mask = maskCutter.Get();
    if (!mask || !bladeTransform) return;
    GameObject& blade = *bladeTransform->gameObject();
    mask->FollowGrinder(bladeTransform, blade.GetComponentInParent<ObstacleScript>(),
                        blade.GetComponentInParent<ObstacleStateHandler>());
}

void PersScript::Mixer() {
    // Hides the body's fill mesh without injuring the runner. StopMixer shows the mesh again but
    // leaves mixerB set; Dizzy or Regenerate clears it.
    mixerB = true;
    SetMeshShown(fill_SMR, false);
    CountInjury(EInjuryKind::Mixer);
}

void PersScript::StopMixer() {
    bendRatio = 0.0f;
    SetMeshShown(fill_SMR, true);
}

void PersScript::Roll(float) {
    if (rollB) return;
    Play(animator.Get(), "Idle");
    // Set before SquashRoot is started, since that routine gives up when it finds rollB down.
    rollB = true;
    SetBool(animator.Get(), "Roll", true);
    targetSpeed = 0.0f;
    ThrowAccessoriesEOF();
    MakeInjured();
    PlaySource(hitAS);
    EmojisManager::ObstacleHit.Invoke(this);
    HitHaptic();
    // The detector keeps its rolling shape until Regenerate switches it back to normal.
    if (ObstacleDetector* d = Detector.Get()) d->SwitchDetectorToRoll();
    StartRoutine(SquashRoot());
    CountInjury(EInjuryKind::Roll);
}

Routine PersScript::SquashRoot() {
    Transform* root = SearchBone("metarig.067", transform());
    if (!root) co_return;
    co_await WaitForSeconds(0.2f);
    // The runner may have regrown during the wait; squashing it now would flatten a healthy body.
    if (!rollB) co_return;
    const glm::vec3 target(root->localScale().x, 0.1f, root->localScale().z);
    // The blend approaches 0.1 without quite reaching it, so the loop stops at 0.2. At 60 frames a
    // second each step covers a quarter of the gap: from 1.2 the height goes to 0.925, then 0.72,
    // and passes 0.2 on the ninth frame. The clamp keeps a frame longer than 1/15 s from
    // overshooting the target.
    while (rollB && root->localScale().y > 0.2f) {
        root->SetLocalScale(glm::mix(root->localScale(), target, Clamp01(Time::deltaTime() * 15.0f)));
        co_await NextFrame();
    }
}

void PersScript::Hummered(Transform*, Collider*) {
    // The deformation, the stars and the count are applied by the first blow. Further blows before
    // regrowth skip this block and, for the player, repeat just the feedback below.
    if (!hummeredB) {
        hummeredB = true;
        for (size_t i = 0; i < spineBones.size(); ++i)
            if (Transform* b = spineBones[i].Get()) b->SetLocalScale(hummeredBodyScales[i]);
        for (const auto& t : thighBones)
            if (Transform* b = t.Get()) b->SetLocalScale(legsHummeredScale);
        for (const auto& a : armBones)
            if (Transform* b = a.Get()) b->SetLocalScale(armsHummeredScale);
        if (Transform* chest = spineBones[3].Get())
            SetStunnedStars(chest->position(), chest, {0.0f, 1.7f, 0.0f});
        // Has to follow SetStunnedStars, which sets its own scale of 0.5 and would overwrite this
        // one.
        if (GameObject* stars = stunnedStars.Get())
            stars->transform()->SetLocalScale(glm::vec3(hummeredStarsScale));
        // Dizzy makes the runner injured, starts the wait and counts its own kind, so one
        // hammering is recorded under both Dizzy and Hammer.
        Dizzy(false);
        // Hides from the second spine bone upwards, leaving what hangs on the hips visible;
        // Regenerate shows it all again from bone 0.
        ShowBoneChildren(false, 1);
        CountInjury(EInjuryKind::Hammer);
    }
    if (isPlayer) {
        Haptics::Get().Play(EHapticType::HeavyImpact);
        PlaySource(hitAS);
        EmojisManager::ObstacleHit.Invoke(this);
    }
}

void PersScript::StartNeedlePS(glm::vec3, Transform*) {
    // A volley counts as one injury: needledB stays up until regrowth. The dizzyB test also keeps
    // later needles from calling MakeInjured again, so they neither add a death nor touch the
    // wait.
    if (!needledB) CountInjury(EInjuryKind::Needles);
    needledB = true;
    if (!dizzyB) Dizzy(false);
}

void PersScript::GrinderCut(float timeInGrinder) {
    // One cut is pending at a time; a new catch replaces the old countdown. The caller must have
    // stored grinderCutter before the delay ends, as SpinnerGrinder and TarnGrinder do.
    StopRoutine(grinderCutRoutine);
    grinderCutRoutine = StartRoutine(GrinderCutAfter(timeInGrinder));
}

Routine PersScript::GrinderCutAfter(float delay) {
    co_await WaitForSeconds(delay);
    grinderCutRoutine = 0;
    ForceGrinderCut();
}

void PersScript::ForceGrinderCut() {
    // Lowering both flags lets another grinder catch the runner. The cutter is switched on here
    // and off again by MakeInjured, so it stays active just until the injury lands.
    spinnerGrinderB = tarnGrinderB = false;
    StopGrinderHaptic();
    if (GameObject* g = grinderCutter.Get()) g->SetActive(true);
    UpdateMaterials(true);
    CountInjury(EInjuryKind::Grinder);
}

void PersScript::SetStunnedStars(glm::vec3 newPos, Transform* starsNewParent, glm::vec3 localDrag) {
    GameObject* stars = stunnedStars.Get();
    if (!stars) return;
    Transform* t = stars->transform();
    // The world position is set before parenting, and the local height that results is then raised
    // by localDrag.y. The x and z of localDrag are not used: the stars are centred on the parent's
    // axis, so Hummered's 1.7 moves them along the bone alone.
    t->SetPosition(newPos);
    if (starsNewParent) t->SetParent(starsNewParent, true);
    t->SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
    t->SetLocalScale(glm::vec3(0.5f));
    t->SetLocalPosition({0.0f, t->localPosition().y + localDrag.y, 0.0f});
    stars->SetActive(true);
}

// ---------------------------------------------------------------- knock-over

void PersScript::Pushed(glm::vec3 pushImpulse, Collider* obstacleCollider, float, bool) {
    // Knocks the runner into a ragdoll. It does not go through MakeInjured and starts no
    // ReviveWait: recovery runs from Unpush to SwitchRagdollOff and its timers, which call
    // EndRevive. That is why injuredB and deathCount are set by hand below.
    if (pushedB) return;
    pushedB = true;
    SwitchRagdollOn();
    const Transform* body = transform();
    // Sideways and forward parts follow the body's facing while the upward part follows the world,
    // so a push of (0, 3, 5) throws a leaning runner 5 along its own forward and 3 straight up.
    const glm::vec3 impulse = pushImpulse.x * body->right() + pushImpulse.z * body->forward() +
                              pushImpulse.y * glm::vec3(0.0f, 1.0f, 0.0f);
    StartRoutine(PushImpulseNextFrame(impulse));
    if (isPlayer) Haptics::Get().Play(EHapticType::HeavyImpact);
    HitEffects(obstacleCollider);
    injuredB = true;
    targetSpeed = 0.0f;
    GameManager* gm = gameManager.Get();
    if (isPlayer && gm) gm->deathCount += 1;
    // Reset for each knock, or the checks used up by an earlier fall would cut this one short.
    unpushAttempts = 0;
    if (Transform* marker = playerIndication.Get()) marker->gameObject()->SetActive(false);
    HitHaptic();
    ThrowAccessoriesEOF();
    StopRoutine(unpushRoutine);
    unpushRoutine = StartRoutine(Unpush(kUnpushFirstCheck));
    PlaySource(hitAS);
    EmojisManager::ObstacleHit.Invoke(this);
    CountInjury(EInjuryKind::Pushed);
}

// The bodies only take a velocity once the ragdoll has been stepped in its new pose.
Routine PersScript::PushImpulseNextFrame(glm::vec3 impulse) {
    co_await NextFrame();
    // The impulse is written as the velocity itself, so mass plays no part and the listed bodies
    // set off together at the same speed.
    for (const auto& b : bonesToHit)
        if (Rigidbody* rb = b.Get()) rb->SetVelocity(impulse);
}

Routine PersScript::Unpush(float delay) {
    co_await WaitForSeconds(delay);
    for (;;) {
        unpushAttempts += 1;
        // Something else, such as EndRevive, may have ended the knock-over already; the ragdoll
        // must not be switched off a second time.
        if (!pushedB) break;
        const RagdollBlender* blender = ragdollBlender.Get();
        const Rigidbody* root = blender ? blender->rootBody() : nullptr;
        // With no blender or no root body there is nothing to measure, so the runner counts as at
        // rest and stands up at the first check.
        const bool moving = root && (glm::length(root->velocity()) > kRestSpeed ||
                                     glm::length(root->angularVelocity()) > kRestTurn);
        if (unpushAttempts > kUnpushMaxAttempts || !moving) {
            unpushRoutine = 0;
            SwitchRagdollOff();
            co_return;
        }
        co_await WaitForSeconds(kUnpushRecheck);
    }
    unpushRoutine = 0;
}

void PersScript::SwitchRagdollOn() {
    // The road is drawn, not solid: a floor under the carrier catches the thrown body. It waits
    // outside the moving body while it is used.
    if (GameObject* floor = ragdollFloor.Get()) {
        Transform* c = carrier();
        floor->transform()->SetParent(c->parent(), false);
        // Half a unit below the carrier along its own up axis, with its rotation, so the floor
        // lies parallel to a sloping or banked road.
        floor->transform()->SetPositionAndRotation(c->position() - 0.5f * c->up(), c->rotation());
        floor->SetActive(true);
    }
    RagdollBlender* blender = ragdollBlender.Get();
    if (blender) blender->SnapToAnimated();
    if (GameObject* ragdoll = ragdollParentGO.Get()) ragdoll->SetActive(true);
    if (blender) {
        blender->SetEnabled(true);
        blender->SnapToAnimated();
        blender->BeginTransition(ERagdollState::Ragdoll);
        blender->CompleteTransition();
    }
    // Timers from an earlier knock-over may still be running. Left alone, they could disable the
    // blender or end the revive while the body is in the air.
    StopRoutine(blenderSwitchOffRoutine);
    StopRoutine(earlyStandUpRoutine);
    StopRoutine(lateStandUpRoutine);
    // An animator left running would go on posing the body during the fall. SwitchRagdollOff
    // enables it again before it plays a stand-up clip.
    if (Animator* a = animator.Get()) a->SetEnabled(false);
}

void PersScript::SwitchRagdollOff() {
    RagdollBlender* blender = ragdollBlender.Get();
    if (blender) {
        blender->SetEnabled(true);
        blender->BeginTransition(ERagdollState::Animated);
    }
    // The pose to stand up from is read before the bodies go away.
    StandUpOnPath();
    if (GameObject* ragdoll = ragdollParentGO.Get()) ragdoll->SetActive(false);
    if (GameObject* floor = ragdollFloor.Get()) {
        floor->SetActive(false);
        floor->transform()->SetParent(transform(), false);
    }
    StopRoutine(blenderSwitchOffRoutine);
    StopRoutine(earlyStandUpRoutine);
    StopRoutine(lateStandUpRoutine);
    blenderSwitchOffRoutine = StartRoutine(DisableBlenderAfter(kBlenderOffDelay));
    // StandUpOnPath may have moved the runner to another distance or another path, so what was
    // worked out from the old place is worked out again from the new one.
    RecalculateNextObstacle();
    if (PlayAsBot) bot.RecalculateBotPosition();
    if (Animator* a = animator.Get()) a->SetEnabled(true);

    // Head ahead of the feet along the road: lie a moment; head behind: kip up.
    glm::vec3 d(0.0f, 0.0f, 1.0f);
    // The direction runs from bone slot 0 to slot 2. If either bone is missing, the default set
    // above is used.
    if (blender && blender->boneSlots.size() > 2) {
        const Transform* low = blender->boneSlots[0].physicsBone.Get();
        const Transform* high = blender->boneSlots[2].physicsBone.Get();
        if (low && high) d = SafeNormalize(high->position() - low->position());
    }
    const glm::vec3 a = Flat(d);
    const glm::vec3 b = Flat(carrier()->forward());
    float angle = 0.0f;
    // A body lying exactly upright, or a carrier pointing straight up, has no heading to
    // normalize; the angle then stays 0 and the runner takes the lying branch. The clamp keeps
    // rounding from handing acos a value outside -1 to 1.
    if (glm::dot(a, a) > 1e-15f && glm::dot(b, b) > 1e-15f)
        angle = glm::degrees(std::acos(Clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
    // With the road running along +z, a body pointing along -z gives 180 degrees and kips up,
    // while one pointing along +z gives 0 and lies. Exactly 90 counts as lying.
    if (angle > 90.0f) {
        Play(animator.Get(), "Kip Up");
    } else {
        Play(animator.Get(), "Idle_Laying");
        earlyStandUpRoutine = StartRoutine(EndReviveAfter(kLyingStandUp));
    }
    // Started in both branches. After a lying start the 0.4 s timer normally gets there first, and
    // EndRevive stops this one.
    lateStandUpRoutine = StartRoutine(EndReviveAfter(kKipUpStandUp));
}

// Finds the road under where the body came to rest and moves the runner onto it there; with no
// road under it the runner keeps its place on the path.
void PersScript::StandUpOnPath() {
    // The ragdoll's hips are preferred, since they show where the body was thrown; the fixed pivot
    // bone serves when there is no blender slot to read.
    const Transform* pivot = standUpPivotBone.Get();
    if (const RagdollBlender* blender = ragdollBlender.Get(); blender && !blender->boneSlots.empty())
        if (const Transform* hips = blender->boneSlots[0].physicsBone.Get()) pivot = hips;
    if (!pivot) return;
    RaycastHit hit;
    // Starting 20 above the body with a length of 25 finds ground from 20 above to 5 below it, so
    // a body that has sunk through the road still finds it.
    const glm::vec3 from = pivot->position() + glm::vec3(0.0f, 20.0f, 0.0f);
    if (!Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), hit, 25.0f, Layers::Mask({Layers::kGround}),
                          EQueryTriggerInteraction::Ignore))
        return;
    SplineComputer* path = nullptr;
    // The collider hit may be a child of the path object, so its parents are searched until one
    // carries a spline.
    for (Transform* t = hit.transform; t && !path; t = t->parent())
        path = t->gameObject()->GetComponent<SplineComputer>();
    // Ground that belongs to no path (the knock-over floor) stands for the part the runner is on.
    if (!path)
        if (const SplineFollower* f = splineFollower.Get()) path = f->spline.Get();
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    const int index = TrackIndexOf(path);
    // Returning here, before anything has been changed, is what leaves the runner at its old place
    // on the path.
    if (!path || !track || index < 0) return;
    SetNewSpline(path);
    thisDistance = Clamp(path->spline().Project(pivot->position()), 0.0f, trackLength);
    // overallDistance is the length of the parts before this one plus the place on it: with parts
    // of 40, 60 and 50, standing 12 into the third gives 40 + 60 + 12 = 112.
    float before = 0.0f;
    for (int i = 0; i < index && i < static_cast<int>(track->lengths.size()); ++i)
        before += track->lengths[static_cast<size_t>(i)];
    overallDistance = before + thisDistance;
    PlaceCarrierNow();
    // Read after the carrier has been placed, so the next comparison with it does not see the jump
    // to the new place as a turn.
    previousRot = carrier()->rotation();
}

Routine PersScript::EndReviveAfter(float delay) {
    co_await WaitForSeconds(delay);
    EndRevive();
}

Routine PersScript::DisableBlenderAfter(float delay) {
    co_await WaitForSeconds(delay);
    blenderSwitchOffRoutine = 0;
    if (RagdollBlender* blender = ragdollBlender.Get()) blender->SetEnabled(false);
}

void PersScript::EndRevive() {
    // Makes a second call harmless, whether from the other stand-up timer or from StoodUp. This
    // path restores speed and flags but regrows nothing; that is Regenerate's work.
    if (!injuredB) return;
    reviveB = superIdleB = injuredB = pushedB = false;
    StopRoutine(earlyStandUpRoutine);
    StopRoutine(lateStandUpRoutine);
    targetSpeed = maxSpeed;
    if (Transform* marker = playerIndication.Get()) marker->gameObject()->SetActive(true);
    SetBool(animator.Get(), "InjuredB", false);
}

// The end of a stand-up (after a rake, or the vacuum's spit): the runner is on its feet, even when
// nothing injured it on the way.
void PersScript::StoodUp() {
    // After a knock-over the stand-up ends on its own timer, which outlasts the clip.
    if (IsRoutineRunning(lateStandUpRoutine)) return;
    // EndRevive returns at once for an uninjured runner and would leave reviveB set, so the flag
    // is cleared separately below.
    if (injuredB) EndRevive();
    reviveB = false;
}

void PersScript::KipUpDelayed(float delay) {
    StartRoutine(KipUpAfter(delay));
}

Routine PersScript::KipUpAfter(float delay) {
    co_await WaitForSeconds(delay);
    // The trigger starts the clip, and the second wait lets it play through before the runner is
    // declared standing.
    SetTrigger(animator.Get(), "KipUpT");
    co_await WaitForSeconds(kStandUpClipSeconds);
    StoodUp();
}

Routine PersScript::StandUpAfterUnvacuum() {
    co_await WaitForSeconds(kStandUpClipSeconds);
    StoodUp();
}

// ---------------------------------------------------------------- the revive wait

float PersScript::ReviveWaitTime() const {
    // The divider can shorten the player's wait but not lengthen it: 6 s with a divider of 2
    // becomes 3 s, while 0.5 is raised to 1 and leaves 6 s. Other runners wait the full time.
    const float divider =
        isPlayer && fullLevelReviveDivider > 0.0f ? std::max(1.0f, fullLevelReviveDivider) : 1.0f;
    return thisRegenerationTime / divider;
}

bool PersScript::SafeToRegenerate() {
    ObstacleDetector* d = Detector.Get();
    // The collider is fitted to the body's present extent before it is asked about obstacles, so
    // the answer is for the current pose. A runner without a detector skips this test.
    if (d) {
        if (const Transform* top = spineBones[4].Get())
            d->UpdateCollider(transform()->position(), top->position());
        if (d->HasObstacleInside) return false;
    }
    // Some obstacles are harmless for part of their cycle. With a window from 1.0 to 2.5, a time
    // of 1.0 or 2.5 allows regrowth and 2.6 does not.
    const ObstacleStateHandler* h = bot.activeObstacle.Get();
    if (h && h->UseSafeRegenTimers)
        return h->CurrentAnimationTime >= h->SafeRegenTimeStart &&
               h->CurrentAnimationTime <= h->SafeRegenTImeEnd;
    return true;
}

Routine PersScript::ReviveWait(bool keepWaitedTime) {
    // Read once, so a change to the regeneration time or the divider takes effect from the next
    // wait.
    const float waitTime = ReviveWaitTime();
    if (!keepWaitedTime) thisRegenerationTimer = 0.0f;
    while (thisRegenerationTimer < waitTime) {
        if (ObstacleDetector* detector = Detector.Get())
            if (const Transform* top = spineBones[4].Get())
                detector->UpdateCollider(transform()->position(), top->position());
        co_await NextFrame();
        // Added after the frame has passed, so a new wait does not count time from before it
        // started.
        thisRegenerationTimer += Time::deltaTime();
    }
    // A zero timer also tells MakeInjured that the first wait is over: an injury taken while the
    // runner is held here for a clear spot starts a full new wait.
    thisRegenerationTimer = 0.0f;
    canRegenerate = false;
    for (;;) {
        // The answer found in one frame is acted on in the next, so regrowth comes at least one
        // frame after the spot was found clear.
        if (canRegenerate) {
            // Cleared before the call because Regenerate stops reviveWaitRoutine, and would
            // otherwise be stopping the routine it is running in.
            reviveWaitRoutine = 0;
            Regenerate();
            co_return;
        }
        canRegenerate = SafeToRegenerate();
        co_await NextFrame();
    }
}

// ---------------------------------------------------------------- regrowth

void PersScript::Regenerate() {
    // Lets StartGlider and StartMonkeyBars call this for any runner: an unhurt one passes through
    // with no counter or animator change.
    if (!injuredB) return;
    ClearCutBookkeeping();
    if (ObstacleDetector* d = Detector.Get()) d->SwitchDetectorToNormal();
    ShowCompleteBody();
    UpdateMaterials(false);
    ShowBoneChildren(true, 0);
    for (const Handle<Transform>* marker :
         {&headAccessory, &chestAccessory, &spineAccessory, &waistAccessory})
        if (Transform* m = marker->Get()) m->gameObject()->SetActive(true);
    SetMeshShown(hands_SMR, true);
    SetMeshShown(legs_SMR, true);
    if (hasShoeses) SwitchShoesOn();  // those a cut or a knock threw off grow back with the legs
    SetMeshShown(fill_SMR, true);
    // None of these may outlive the injury. A delayed crawl, for example, would raise CrowlB on a
    // runner that is already whole.
    StopRoutine(maskRegenerationRoutine);
    StopRoutine(reviveWaitRoutine);
    StopRoutine(crowlDelayRoutine);
    JustCutted = false;
    Animator* a = animator.Get();
    // Remembered here because hummeredB is cleared below, before the counters need it.
    const bool wasHammered = hummeredB;
    if (hummeredB) {
        for (const auto& b : spineBones)
            if (Transform* t = b.Get()) t->SetLocalScale(glm::vec3(1.0f));
        for (const auto& b : thighBones)
            if (Transform* t = b.Get()) t->SetLocalScale(glm::vec3(1.0f));
        for (const auto& b : armBones)
            if (Transform* t = b.Get()) t->SetLocalScale(glm::vec3(1.0f));
        hummeredB = false;
    }
    if (dizzyB) {
        if (GameObject* stars = stunnedStars.Get()) stars->SetActive(false);
        SetBool(a, "DizzyB", false);
        dizzyB = false;
    }
    if (crowlB) {
        EndCuttedTrail();
        SetBool(a, "CrowlB", false);
        // Getting up is a jump too, with its own height and time; InjuryTick plays it over the
        // following frames.
        jumpTime = uncrowlJumpTime;
        jumpHeight = uncrowlJumpHeight;
        jumpTimer = 0.0f;
        crowlB = false;
    }
    if (halfB) {
        SetBool(a, "HalfB", false);
        halfB = false;
    }
    // Regrown in the water, it swims on rather than running.
    if (swimB) SetTrigger(a, "SwimT");
    if (ropedInjuryB) {
        if (GameObject* d = dripEffectGO.Get()) d->SetActive(false);
        ropedInjuryB = false;
    }
    mixerB = false;
    bendRatio = 0.0f;
    targetSpeed = maxSpeed;
    // A hammering is booked as a kick and the rest as a slice. Hit and FrontalHit took one slice
    // off beforehand to cancel the one added here.
    if (wasHammered)
        kicksCount += 1;
    else
        slicesCount += 1;
    injuredB = false;
    SetBool(a, "InjuredB", false);
    needledB = false;
    if (monkeyBarsB)
        if (GameObject* d = dripEffectGO.Get()) d->SetActive(false);
    // SquashRoot shrank this same bone, whose normal scale is 1.2 and not 1. Clearing rollB also
    // ends that routine's loop if it is still running.
    if (rollB) {
        if (Transform* root = SearchBone("metarig.067", transform())) root->SetLocalScale(glm::vec3(1.2f));
        SetBool(a, "Roll", false);
        rollB = false;
    }
    hitB = stopToGrindB = regenerationB = canRegenerate = false;
    if (isPlayer) Haptics::Get().Play(EHapticType::Selection);
    // The Lose trigger comes after the injury flags have been cleared, so the animator is no
    // longer held in a crawl, dizzy or half state when it arrives.
    if (losedInAdvance) {
        Log::Info("Runner", "Late Stop");
        transform()->SetLocalPosition({0.0f, 0.2f, 0.0f});
        if (CameraSetterManager* m = cameraSetterManager.Get()) m->StopObstacles();
        SetTrigger(a, "Lose");
        SetFace(1);
    }
}

void PersScript::StartMaskRegeneration() {
    // The same guard as in MakeInjured: no routine is started on an inactive object.
    if (!gameObject()->activeInHierarchy()) return;
    StopRoutine(maskRegenerationRoutine);
    maskRegenerationRoutine = StartRoutine(MaskRegeneration());
}

Routine PersScript::MaskRegeneration() {
    co_await WaitForSeconds(regenerationStartDelay);
    // The whole body again, clipped at the cut: what lies below the mask grows back as it slides.
    ShowCompleteBody();
    UpdateMaterials(true);
    SetMeshShown(hands_SMR, true);
    MaskCutterController* mask = maskCutter.Get();
    if (mask) mask->ApplyPlaneValues();
    // The sliding mask is for crawling runners. The others stay clipped at the cut until
    // Regenerate restores the normal materials.
    if (!crowlB) {
        maskRegenerationRoutine = 0;
        co_return;
    }
    // Worked out once, from the distance at this moment and the time left after the start delay.
    regrowSpeed = RegrowSpeed(MaskDistanceToRegrow(), thisRegenerationTime, regenerationStartDelay);
    if (regrowSpeed <= 0.0f) {
        if (mask) mask->ResetMask();
        SetMeshShown(legs_SMR, true);
        maskRegenerationRoutine = 0;
        co_return;
    }
    // Regenerate ends this by stopping the routine; regenerationB going down ends it as well.
    while (regenerationB) {
        if (mask) mask->MoveMask(-regrowSpeed * Time::deltaTime(), *this);
        co_await NextFrame();
    }
    maskRegenerationRoutine = 0;
}

float PersScript::RegrowSpeed(float distance, float reviveTime, float startDelay) {
    // With upgrades that leave (almost) nothing after the delay, the part comes back at once.
    const float seconds = reviveTime - startDelay;
    // A distance of 0.9 with 3.5 s to revive and a 0.5 s delay gives 0.9 / 3.0 = 0.3 per second.
    // With 0.54 s to revive, 0.04 s is left, under the minimum, and the result is 0.
    return seconds > kMinRegrowSeconds && distance > 0.0f ? distance / seconds : 0.0f;
}

// From the mask plane to just under the hips, along the hips' up axis.
float PersScript::MaskDistanceToRegrow() const {
    const Transform* plane = maskPlaneTr.Get();
    const Transform* hips = spineBones[0].Get();
    // Zero distance makes RegrowSpeed return 0, which MaskRegeneration takes as the signal to show
    // the legs at once.
    if (!plane || !hips) return 0.0f;
    return glm::distance(plane->position(),
                         hips->position() - MaskCutterController::kRegrownBelowHips * hips->up());
}

// ---------------------------------------------------------------- ticks

void PersScript::InjuryTick(float deltaTime) {
    // Also protects the division below: with jumpTime at 0 the test fails and nothing is divided.
    if (jumpTimer < jumpTime) {
        jumpTimer += deltaTime;
        // The last step usually overshoots, for example 0.48 + 0.04 against a jumpTime of 0.5; the
        // clamp turns that into exactly 1, so the jump finishes on the curve's end value. The
        // result replaces the body's local height rather than adding to it.
        const float y = jumpCurve.Evaluate(Clamp01(jumpTimer / jumpTime)) * jumpHeight;
        glm::vec3 p = transform()->localPosition();
        p.y = y;
        transform()->SetLocalPosition(p);
    }
}

// ---------------------------------------------------------------- effects and materials

// Splats, the blade splash and the floor splash need the effect templates the runner does not
// carry yet; the hits call here so they appear with them.
void PersScript::HitEffects(Collider*) {}

void PersScript::ShowCompleteBody() {
    if (SkinnedMeshRenderer* r = fill_SMR.Get(); r && completeMesh) r->sharedMesh = completeMesh;
}

void PersScript::SetMeshShown(const Handle<SkinnedMeshRenderer>& mesh, bool shown) {
    if (SkinnedMeshRenderer* r = mesh.Get()) r->SetEnabled(shown);
}

void PersScript::ShowBoneChildren(bool shown, int fromSpineBone) {
    // A negative start is raised to 0 before the cast, which would otherwise turn it into a huge
    // index and skip the loop.
    for (size_t i = static_cast<size_t>(std::max(0, fromSpineBone)); i < spineBones.size(); ++i)
        if (Transform* b = spineBones[i].Get())
            if (Transform* hide = b->Find("Accessories_To_Hide")) hide->gameObject()->SetActive(shown);
}

void PersScript::UpdateMaterials(bool useMaskedMaterial) {
    if (fakePers) return;
    for (const auto* mesh : {&fill_SMR, &hands_SMR, &legs_SMR}) {
        SkinnedMeshRenderer* r = mesh->Get();
        Material* m = r && r->sharedMaterial() ? r->material() : nullptr;
        if (!m) continue;
        m->SetShader(useMaskedMaterial ? maskShader : normalShader);
        m->SetColor("_CutColor", maskColor);
    }
}

// The worn accessories' loose copies come with the accessories; until then nothing flies off.
void PersScript::ThrowAccessoriesEOF() {}

void PersScript::SetCuttedTrail(glm::vec3 newPos, bool parentToBone) {
    // A start already pending is dropped, so of several cuts in one frame the last one places the
    // trail.
    StopRoutine(cuttedTrailRoutine);
    cuttedTrailRoutine = StartRoutine(CuttedTrailAt(newPos, parentToBone, 0.0f));
}

void PersScript::SetCuttedTrailWithDelay(Transform* posTr, float delay, bool parentToBone) {
    if (!posTr) return;
    StopRoutine(cuttedTrailRoutine);
    // The position is read now, not when the delay ends, so the trail starts where the bone was at
    // the moment of the call.
    cuttedTrailRoutine = StartRoutine(CuttedTrailAt(posTr->position(), parentToBone, delay));
}

Routine PersScript::CuttedTrailAt(glm::vec3 newPos, bool parentToBone, float delay) {
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    co_await WaitForEndOfFrame();
    cuttedTrailRoutine = 0;
    CuttedTrailScript* trail = cuttedTrail.Get();
    // Trails are a hit effect: off with the blade splash.
    const ParticleSystem* splash = bladeSplashPS.Get();
    if (!trail || (splash && !splash->gameObject()->activeInHierarchy())) co_return;
    trail->persParent = carrier();
    // Riding on the body rather than the carrier, the follower stays in the tree a cut copies.
    Transform* parent = transform();
    if (parentToBone) {
        float best = std::numeric_limits<float>::max();
        for (const Handle<Transform>& b : spineBones)
            if (Transform* bone = b.Get(); bone && glm::distance(bone->position(), newPos) < best) {
                best = glm::distance(bone->position(), newPos);
                parent = bone;
            }
    }
    trail->thisParent = parent;
    trail->transform()->SetParent(parent, true);
    // Set after parenting, so the trail begins at the wound in world space whichever parent was
    // chosen.
    trail->transform()->SetPosition(newPos);
    trail->StartTrail(nullptr);
}

void PersScript::EndCuttedTrail() {
    // Stops a trail that is still waiting to start as well as ending one that is running;
    // otherwise a delayed one would appear on a regrown body.
    StopRoutine(cuttedTrailRoutine);
    cuttedTrailRoutine = 0;
    if (CuttedTrailScript* t = cuttedTrail.Get()) t->EndTrail();
}

// ---------------------------------------------------------------- haptics and sounds

void PersScript::HitHaptic() {
    if (isPlayer) Haptics::Get().PlayTransient(Tuned("Hit Haptic Intensity"), Tuned("Hit Haptic Sharpness"));
}

void PersScript::SliceHaptic() {
    if (isPlayer)
        Haptics::Get().PlayTransient(Tuned("Slice Haptic Intensity"), Tuned("Slice Haptic Sharpness"));
}

void PersScript::SawHaptic() {
    if (isPlayer)
        Haptics::Get().PlayContinuous(Tuned("Saw Haptic Intensity"), Tuned("Saw Haptic Sharpness"),
                                      Tuned("Saw Haptic Duration"));
}

void PersScript::PlaySliceSound() {
    // Guards the remainder below against an empty list.
    if (sliceASs.empty()) return;
    // Steps before playing, so consecutive slices use different sources: with three of them and
    // the index at 0, the order is 1, 2, 0.
    sliceASIndex = (sliceASIndex + 1) % static_cast<int>(sliceASs.size());
    PlaySource(sliceASs[static_cast<size_t>(sliceASIndex)]);
}

void PersScript::PlaySquashSound() {
    PlaySource(squashAS);
}

void PersScript::StartGrinderHaptic() {
    if (isPlayer) {
        StopRoutine(grinderHapticRoutine);
        grinderHapticRoutine = StartRoutine(GrinderHapticRepeat());
    }
    // The sound starts only when neither grinder flag is up, so callers must raise their flag
    // after this call, as SpinnerGrinder and TarnGrinder do.
    if (!spinnerGrinderB && !tarnGrinderB) PlaySource(grinderAS);
}

Routine PersScript::GrinderHapticRepeat() {
    // Has no end of its own: ten pulses a second go on until StopGrinderHaptic stops the routine.
    for (;;) {
        Haptics::Get().Play(EHapticType::LightImpact);
        co_await WaitForSeconds(0.1f);
    }
}

void PersScript::StopGrinderHaptic() {
    StopRoutine(grinderHapticRoutine);
    if (AudioSource* s = grinderAS.Get()) s->Stop();
}

}  // namespace holdrun
