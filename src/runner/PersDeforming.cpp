// Traversals that take hold of the body: the vise squeezes it, the stretch pulls it along by
// contraction, the vacuum tube sucks it up and spits it out, the rake drags it; and the sticky
// shot that leaves it dizzy.
#include <cmath>

#include "camera/CameraSetter.h"
#include "effects/EmojisManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SplineComputer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"
#include "services/HapticManager.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/TubeScript.h"

namespace holdrun {
namespace {

// The vise's ratio returns to 0 through a curve; a float a hair above 0 is the vise let go.
constexpr float kSqueezeLetGo = 1e-3f;
constexpr float kVacuumCatchBehind = 1.5f;  // a sucked runner's distance, behind the holder's start
constexpr float kSpitOutLateral = 0.5f;     // the nozzle swings this close over the runner to spit it out
// The fall back covers a fraction of what is left at each tick and would creep up on its goal
// without arriving; below this distance it is finished in one step.
constexpr float kUnvacuumSnap = 0.2f;
constexpr float kRakeTrailBehind = 0.75f;
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// Blends from no scaling at k = 0 to the full target at k = 1. A target of (1.5, 0.5, 1) at k =
// 0.5 gives (1.25, 0.75, 1).
glm::vec3 Scaled(const glm::vec3& target, float k) {
    return glm::vec3(1.0f) + (target - glm::vec3(1.0f)) * k;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // The angle of the rotation that leads from one to the other. With 90 degrees to go and 30
    // allowed, the Slerp below goes a third of the way.
    const float angle = glm::degrees(glm::angle(glm::inverse(from) * to));
    // Written as a negated comparison so that an angle that is not a number also ends at the
    // target, and no division by zero can follow.
    if (!(angle > maxDegrees) || angle <= 0.0f) return to;
    return Slerp(from, to, maxDegrees / angle);
}

// The object the path carries, also while the body hangs from the sucker instead.
Transform* PathCarrier(PersScript& runner) {
    if (SplineFollower* f = runner.splineFollower.Get()) return f->transform();
    return runner.carrier();
}

ObstacleScript* ObstacleUnder(const CameraSetter* holder) {
    return holder ? holder->gameObject()->GetComponentInChildren<ObstacleScript>(true) : nullptr;
}

}  // namespace

void PersScript::DescribeDeformingFields(FieldVisitor& v) {
    v.State("stretchB", stretchB);
    v.State("vacuumedFullB", vacuumedFullB);
    v.State("mayUnvacuumB", mayUnvacuumB);
    v.State("unvacuumB", unvacuumB);
    v.State("squeezeRatio", squeezeRatio);
    for (glm::vec3& s : spineBonesSqueezeScales) v.Setting("spineBonesSqueezeScales", s);
    v.Setting("armBonesSqueezeScale", armBonesSqueezeScale);
    v.Reference("squeezeObstacle", squeezeObstacle);
    v.State("squeezeTakenB", squeezeTakenB);
    v.State("stretchRatio", stretchRatio);
    v.Setting("stretchSpeed", stretchSpeed);
    v.Setting("unstretchSpeed", unstretchSpeed);
    v.State("previousStretchRatio", previousStretchRatio);
    v.Setting("distanceForRatio", distanceForRatio);
    v.Setting("maxStretch", maxStretch);
    for (glm::vec3& s : stretchSizes) v.Setting("stretchSizes", s);
    v.State("unstretchRatio", unstretchRatio);
    v.Setting("unstretchRatioSpeed", unstretchRatioSpeed);
    v.Setting("maxUnstretchY", maxUnstretchY);
    v.Setting("maxUnstretchXZScale", maxUnstretchXZScale);
    v.Reference("vacuumActionHolder", vacuumActionHolder);
    v.Reference("tubeScript", tubeScript);
    v.Reference("vacuumSucker", vacuumSucker);
    v.Reference("vacuumSuckerTarget", vacuumSuckerTarget);
    v.Setting("vacuumSuckerSpeed", vacuumSuckerSpeed);
    v.Setting("vacuumSuckerTorque", vacuumSuckerTorque);
    v.Setting("vacuumTime", vacuumTime);
    v.State("vacuumTimer", vacuumTimer);
    v.Setting("unvaccumSpeed", unvaccumSpeed);
    v.State("previousSuckerPos", previousSuckerPos);
    v.State("previousSuckerRot", previousSuckerRot);
    v.Setting("vacuumBendStart", vacuumBendStart);
    v.Setting("vacuumBendEnd", vacuumBendEnd);
    v.State("vacuumBendRatio", vacuumBendRatio);
    v.Reference("vacuumBendCameraSetter", vacuumBendCameraSetter);
    v.State("previousVaccumState", previousVaccumState);
    v.Reference("vacuumObstacle", vacuumObstacle);
}

// ---------------------------------------------------------------- vise

void PersScript::StartSqueeze() {
    // A second start during a press would clear squeezeTakenB and lose the fact that the vise has
    // already come down.
    if (squeezedB) return;
    SpineToRest();
    Animator* a = animator.Get();
    if (a && !mouseHolded) a->Play("Idle");
    if (a) a->SetBool("SqueezeB", true);
    PlaySound(squeezeStart.Get());
    // The vise is looked for under the current action holder first; the runner's own
    // thisObstacleScript is the fallback.
    squeezeObstacle = ObstacleUnder(actionHolder.Get());
    if (!squeezeObstacle) squeezeObstacle = thisObstacleScript;
    // The ratio may still be 0 when the press starts. Until it has risen once, SqueezePose must
    // not take that 0 for the vise letting go.
    squeezeTakenB = false;
    squeezedB = true;
}

void PersScript::EndSqueeze() {
    if (Animator* a = animator.Get()) a->SetBool("SqueezeB", false);
    PlaySound(squeezeEnd.Get());
    squeezedB = false;
    squeezeObstacle.Reset();
    // A scale of one is also what Scaled gives at k = 0, so the bones end where a fully opened
    // vise leaves them.
    for (auto& b : spineBones)
        if (Transform* t = b.Get()) t->SetLocalScale(glm::vec3(1.0f));
    for (auto& b : armBones)
        if (Transform* t = b.Get()) t->SetLocalScale(glm::vec3(1.0f));
}

// After the bend work: the body is pressed as far as the vise has come down. The vise lets go
// once its ratio has risen and come back to 0; a vise that has gone lets go at once.
void PersScript::SqueezePose() {
    const ObstacleScript* vise = squeezeObstacle.Get();
    squeezeRatio = vise ? vise->squeezeRatio : 0.0f;
    // A ratio that is not finite would go straight into the bone scales; it counts as an open vise
    // instead.
    if (!std::isfinite(squeezeRatio)) squeezeRatio = 0.0f;
    const float r = Clamp01(squeezeRatio);
    // Head and neck are known by position alone: the last spine bone and the one before it. The
    // array needs at least two entries, or the subtraction wraps around.
    const size_t head = spineBones.size() - 1, neck = head - 1;
    for (size_t i = 0; i < spineBones.size(); ++i) {
        Transform* b = spineBones[i].Get();
        if (!b) continue;
        float k = r;
        // The two curves get the ratio as the vise reports it, and their result is clamped; the
        // other bones use the clamped ratio directly.
        if (i == head) k = Clamp01(headSqueezeCurve.Evaluate(squeezeRatio));
        if (i == neck) k = Clamp01(neckSqueezeCurve.Evaluate(squeezeRatio));
        b->SetLocalScale(Scaled(spineBonesSqueezeScales[i], k));
    }
    for (auto& arm : armBones)
        if (Transform* b = arm.Get()) b->SetLocalScale(Scaled(armBonesSqueezeScale, r));
    // For ratios of 0, 0.4, 1 and 0.0005 over four ticks, the first leaves the flag down and the
    // press goes on, 0.4 raises it, and 0.0005 lies under the 0.001 limit and ends the press.
    if (squeezeRatio > kSqueezeLetGo) squeezeTakenB = true;
    if (!vise || (squeezeTakenB && squeezeRatio <= kSqueezeLetGo)) EndSqueeze();
}

// ---------------------------------------------------------------- stretch

void PersScript::StartStretch() {
    if (stretchB) return;
    stretchB = true;
    if (SplineFollower* f = splineFollower.Get()) f->applyRotation = false;
    if (Animator* a = animator.Get()) a->SetTrigger("Stretch");
    // Starting level with the current ratio keeps the first tick from paying out distance for a
    // drop that happened before this stretch.
    previousStretchRatio = stretchRatio;
}

// Holding lengthens the body, letting go contracts it, and the contraction is what moves the
// runner on. The order inside matters: ratio first, then the bone poses made from it, then the
// distance earned by its fall.
void PersScript::StretchTick(float deltaTime) {
    if (mouseHolded) {
        stretchRatio = Clamp01(stretchRatio + stretchSpeed * deltaTime);
        if (stretchRatio >= 1.0f)
            if (Animator* a = animator.Get()) a->SetBool("RunB", false);
    } else {
        stretchRatio = Clamp01(stretchRatio - unstretchSpeed * deltaTime);
        // The recoil starts to play in the tick in which the contraction reaches 0, and it stands
        // still while the runner is held.
        if (stretchRatio <= 0.0f) unstretchRatio = Clamp01(unstretchRatio + unstretchRatioSpeed * deltaTime);
    }
    const float s = stretchRatio;
    // The spacing grows from 1 to maxStretch with the ratio, then the recoil curve scales it. With
    // maxStretch 3, a ratio of 0.5 and a curve value of 1, the bones stand at twice their rest
    // distance.
    const float reach = (s * (maxStretch - 1.0f) + 1.0f) * unstretchScaleCurve.Evaluate(unstretchRatio);
    for (size_t i : {size_t{1}, size_t{2}})
        if (Transform* b = spineBones[i].Get()) {
            // Just the height is replaced; the bone keeps its sideways and forward offset.
            glm::vec3 p = b->localPosition();
            p.y = interSpineBonesDists[i] * reach;
            b->SetLocalPosition(p);
        }
    const float upper = Clamp01(upperBodyScaleCurve.Evaluate(stretchRatio));
    // The waist, bone 1, follows the ratio in a straight line, while bones 2 and 3 follow the
    // curve. stretchSizes has no entry for the hips, hence the index one lower.
    for (size_t i = 1; i <= 3; ++i)
        if (Transform* b = spineBones[i].Get())
            b->SetLocalScale(Scaled(stretchSizes[i - 1], i == 1 ? s : upper));
    // The recoil after a full contraction: the hips bob and the waist bulges. Our hips stand on
    // their rest height, so the bob is added to it.
    const float recoil = unstretchYCurve.Evaluate(unstretchRatio);
    if (Transform* hips = spineBones[0].Get()) {
        glm::vec3 p = hips->localPosition();
        p.y = interSpineBonesDists[0] + maxUnstretchY * recoil;
        hips->SetLocalPosition(p);
    }
    // This must follow the scaling loop, which has just written the same bone; height is kept and
    // the width replaced. With maxUnstretchXZScale 1.4 and a recoil of 0.5 the waist is 1.2 wide.
    // The recoil is clamped here, so a curve dipping under 0 lowers the hips but does not thin the
    // waist.
    if (!mouseHolded && stretchRatio <= 0.0f)
        if (Transform* b = spineBones[1].Get()) {
            const float xz = (maxUnstretchXZScale - 1.0f) * Clamp01(recoil) + 1.0f;
            b->SetLocalScale({xz, b->localScale().y, xz});
        }
    // Distance is paid for a falling ratio and never taken back for a rising one. With
    // distanceForRatio 4, a fall from 0.8 to 0.5 moves the runner on by 1.2. Both distances get
    // the same amount before the carrier is placed by them.
    if (stretchRatio < previousStretchRatio) {
        const float advance = (previousStretchRatio - stretchRatio) * distanceForRatio;
        thisDistance += advance;
        overallDistance += advance;
        PlaceCarrierNow();
    }
    previousStretchRatio = stretchRatio;
}

// ---------------------------------------------------------------- vacuum tube

void PersScript::StartVacuum(CameraSetter& holder) {
    // Refuses a runner that is hanging, swallowed or still falling back. UnvacuumTick clears these
    // flags together, and from then on a tube can take the runner again.
    if (vacuumB || unvacuumB || vacuumedFullB) return;
    ObstacleScript* tube = ObstacleUnder(&holder);
    if (tube) tube->SwitchOffActivation();
    // Kept so that ReactivateTubeDelayed can switch the same tube on again after the runner is
    // out.
    vacuumObstacle = tube;
    if (isPlayer) HapticManager::SoftHapticImpact();
    Animator* a = animator.Get();
    if (a && !mouseHolded) a->Play("Idle");
    if (a) {
        a->SetFloat("BendRatio", vacuumBendCurve.Evaluate(vacuumBendRatio));
        a->SetTrigger("VacuumSucked");
    }
    injuredB = true;
    if (GameManager* gm = gameManager.Get(); gm && isPlayer) ++gm->deathCount;
    vacuumActionHolder = &holder;
    vacuumSuckerTarget = holder.actionTargetTr;
    const Transform* nozzle = vacuumSuckerTarget.Get();
    // The TubeScript is searched for from two levels above the nozzle. A nozzle without such a
    // grandparent leaves tubeScript empty, and the sucking then runs without telling the tube.
    const Transform* above = nozzle && nozzle->parent() ? nozzle->parent()->parent() : nullptr;
    tubeScript = above ? above->gameObject()->GetComponentInChildren<TubeScript>(true) : nullptr;
    PlaySound(vacuumAS.Get());
    StartRoutine(TakeIntoSuckerAtEndOfFrame());
}

// The body hangs from the sucker by its head: the sucker is put where that bone is, takes the
// body, and is moved on from there.
Routine PersScript::TakeIntoSuckerAtEndOfFrame() {
    co_await WaitForEndOfFrame();
    // Read after the wait, since holder, nozzle or bone may have gone by the end of the frame.
    CameraSetter* holder = vacuumActionHolder.Get();
    Transform* nozzle = vacuumSuckerTarget.Get();
    const Transform* bone = placeForVacuumSucker.Get();
    Transform* c = PathCarrier(*this);
    if (!holder || !nozzle || !bone) {
        // Nothing to be carried to: the runner falls back where it stands.
        unvacuumB = true;
        co_return;
    }
    // Made once and used again for later tubes. It hangs beside the carrier, not under it, so
    // moving the carrier along the path does not drag the body.
    if (!vacuumSucker) {
        GameObject* sucker =
            Engine::Get().CreateGameObject(gameObject()->GetName() + " Vacuum Sucker", c->parent());
        vacuumSucker = sucker->transform();
    }
    Transform* sucker = vacuumSucker.Get();
    vacuumB = true;
    // The sucker must stand on the bone before it takes the body with its world pose kept. From
    // then on, moving or turning the sucker swings the whole body about that point.
    sucker->SetPositionAndRotation(bone->position(), bone->rotation());
    transform()->SetParent(sucker, true);
    const glm::vec3 d = SafeNormalize(nozzle->position() - sucker->position(), glm::vec3(0, 1, 0));
    // Turns the sucker's up axis to the nozzle. For a nozzle straight above, d is (0, 1, 0) and
    // look is (0, 0, 1). If d runs along the x axis the product vanishes, and the bone's own
    // rotation is kept.
    const glm::vec3 look = glm::cross(glm::vec3(1, 0, 0), d);
    if (glm::length(look) > 1e-5f) sucker->SetRotation(LookRotation(glm::normalize(look), d));
    previousSuckerPos = sucker->position();
    previousSuckerRot = sucker->rotation();
    // The carrier jumps to its place at the tube while the body hangs free: a holder starting at
    // 40 puts it at 38.5.
    SetNewOverallDistanceImmediately(holder->startDistance - kVacuumCatchBehind);
}

void PersScript::VacuumTick(float deltaTime) {
    Transform* sucker = vacuumSucker.Get();
    const Transform* bone = placeForVacuumSucker.Get();
    Transform* nozzle = vacuumSuckerTarget.Get();
    Transform* c = PathCarrier(*this);
    // If a part of the chain has gone, the body goes back to the carrier where it is, and
    // UnvacuumTick brings it down from there.
    if (!sucker || !bone || !nozzle) {
        vacuumB = false;
        unvacuumB = true;
        transform()->SetParent(c, true);
        return;
    }
    // The animation moves the bone inside the body between ticks. So the body is let go, the
    // sucker put on the bone's new place, the body taken again, and the sucker returned to its
    // last pose. That brings the bone back to the sucker; without it the head would drift away
    // from the nozzle.
    transform()->SetParent(sucker->parent(), true);
    sucker->SetPositionAndRotation(bone->position(), bone->rotation());
    transform()->SetParent(sucker, true);
    sucker->SetPositionAndRotation(previousSuckerPos, previousSuckerRot);
    if (!vacuumedFullB) {
        const glm::vec3 to = nozzle->position();
        sucker->SetPosition(MoveTowards(sucker->position(), to, vacuumSuckerSpeed * deltaTime));
        // Measured after the move: on arrival it has no length, and the turn is skipped rather
        // than made from a zero vector.
        const glm::vec3 up = to - sucker->position();
        if (glm::length(up) > 1e-5f)
            sucker->SetRotation(RotateTowards(sucker->rotation(),
                                              LookRotation(c->forward(), glm::normalize(up)),
                                              vacuumSuckerTorque * deltaTime));
        // This branch runs just once for each sucking, as vacuumedFullB sends later ticks to the
        // other side. The tube is told once and the waiting time starts from 0.
        if (glm::length(to - sucker->position()) < 1e-5f) {
            vacuumedFullB = true;
            vacuumTimer = 0.0f;
            if (TubeScript* tube = tubeScript.Get()) tube->PersSucked();
        }
    } else {
        vacuumTimer += deltaTime;
        // The permission stays up once given, so a nozzle that is off to the side when the time
        // runs out releases the runner on a later swing.
        if (vacuumTimer >= vacuumTime) mayUnvacuumB = true;
        sucker->SetPositionAndRotation(nozzle->position(), nozzle->rotation());
        // Sideways offset of the nozzle as the carrier sees it. At -0.4 the runner drops, at 0.8
        // it goes on waiting.
        const float lateral = c->InverseTransformPoint(nozzle->position()).x;
        if (mayUnvacuumB && std::fabs(lateral) <= kSpitOutLateral) {
            vacuumB = false;
            unvacuumB = true;
            if (TubeScript* tube = tubeScript.Get()) tube->PersUnSucked();
            StartRoutine(ReactivateTubeDelayed());
            // The world pose is kept, which leaves the body at the nozzle with a local offset for
            // UnvacuumTick to close.
            transform()->SetParent(c, true);
        }
    }
    previousSuckerPos = sucker->position();
    previousSuckerRot = sucker->rotation();
}

Routine PersScript::ReactivateTubeDelayed() {
    co_await WaitForSeconds(0.75f);
    if (ObstacleScript* tube = vacuumObstacle.Get()) tube->SwitchOnActivation();
}

void PersScript::UnvacuumTick(float deltaTime) {
    Transform* t = transform();
    // Each tick closes a share of the remaining gap: with unvaccumSpeed * deltaTime at 0.1, an
    // offset of 2 becomes 1.8. The clamp keeps a long frame from overshooting the carrier.
    t->SetLocalPosition(Lerp(t->localPosition(), glm::vec3(0.0f), Clamp01(unvaccumSpeed * deltaTime)));
    if (glm::length(t->localPosition()) >= kUnvacuumSnap) return;
    t->SetLocalPositionAndRotation(glm::vec3(0.0f), kNoRotation);
    vacuumB = vacuumedFullB = mayUnvacuumB = unvacuumB = false;
    reviveB = true;
    if (Animator* a = animator.Get()) a->SetTrigger("UnVacuumHitted");
    StartRoutine(StandUpAfterUnvacuum());
}

void PersScript::VacuumBend(float deltaTime) {
    if (!vacuumBendB) return;
    const float span = vacuumBendEnd - vacuumBendStart;
    // With a start at 20 and an end at 30, a runner at 25 is halfway. Equal ends give 0 instead of
    // a division by zero.
    const float t = span != 0.0f ? Clamp01((overallDistance - vacuumBendStart) / span) : 0.0f;
    vacuumBendRatio = t;
    // At a step of 0.02 the bend closes 0.3 of its gap to the curve; a frame of 1/15 second or
    // longer closes all of it.
    const float b = bendRatio + (vacuumBendCurve.Evaluate(t) - bendRatio) * Clamp01(15.0f * deltaTime);
    const CameraSetter* placement = vacuumBendCameraSetter.Get();
    const bool active = placement && placement->IsActiveAndEnabled();
    if (active) {
        // On the first tick with an active placement, a runner that is not held also gets the
        // value as its stopBendRatio. Later ticks leave that field alone.
        if (!previousVaccumState) {
            if (mouseHolded)
                bendRatio = b;
            else
                stopBendRatio = b;
        }
        bendRatio = lastBandRatio = b;
        if (Animator* a = animator.Get()) a->SetFloat("BendRatio", b);
    }
    previousVaccumState = active;
    if (t >= 1.0f) vacuumBendB = false;
}

// ---------------------------------------------------------------- raker

void PersScript::StartRake(Collider& /*rakeCollider*/, SplineComputer* /*rakePath*/) {
    // The rake carries runners along their own path, which runs where its own does; the rake's
    // path is not one of the track's parts, and a runner put on it would lose its part index.
    rakedB = injuredB = true;
    if (GameManager* gm = gameManager.Get(); gm && isPlayer) ++gm->deathCount;
    Animator* a = animator.Get();
    if (a) a->Play("Idle");
    if (isPlayer) HapticManager::SoftHapticImpact();
    if (a) a->SetTrigger("StartRaker");
    Transform* c = carrier();
    SetCuttedTrail(c->position() - c->forward() * kRakeTrailBehind, false);
    EmojisManager::ObstacleHit.Invoke(this);
}

void PersScript::EndRake(float distanceDrag, float reviveTime) {
    // Without this a repeated end would move the runner a second time and count another kick.
    if (!rakedB) return;
    EndCuttedTrail();
    ChangeDistanceImmediately(distanceDrag, true);
    ++kicksCount;
    rakedB = false;
    reviveB = true;
    superIdleB = false;
    if (isPlayer) HapticManager::SoftHapticImpact();
    // A runner standing still in the level (a multiplier of 0) stands up at the plain revive time.
    const float m = targetSpeedMultiplier;
    // The negated test also catches a multiplier that is not a number, and isfinite catches
    // infinity.
    if (!(m > 0.0f) || !std::isfinite(m))
        Log::Once(ELogLevel::Warning, "rake-multiplier:" + gameObject()->GetName(), "Runner",
                  gameObject()->GetName() + ": speed multiplier " + std::to_string(m) +
                      " cannot scale the stand-up after a rake; using the revive time as it is");
    // Faster runners stand up sooner: a revive time of 1.2 at a multiplier of 1.5 becomes 0.8, and
    // at 0 it stays 1.2.
    KipUpDelayed(m > 0.0f && std::isfinite(m) ? reviveTime / m : reviveTime);
    if (Animator* a = animator.Get()) a->SetEnabled(true);
}

// ---------------------------------------------------------------- sticky shot

void PersScript::ShootDephtStart() {
    needledB = true;
    if (isPlayer) HapticManager::LightHapticImpact();
    Dizzy(false);
    Log::Raw(ELogLevel::Debug, "ShootDe");
}

}  // namespace holdrun
