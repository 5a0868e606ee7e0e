// The traversals of running, falling, swimming and riding platforms: their speeds within the
// movement step, the gate that holds a runner in place, and the contacts a runner reacts to.
#include <algorithm>
#include <cmath>

#include "camera/CameraSetter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SplineComputer.h"
#include "platform/anim/SplineMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ParticleSystem.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"
#include "services/HapticManager.h"
#include "track/ObstacleScript.h"

namespace holdrun {
namespace {

// Platforms sit on their own layer, so PlatformsTick can tell one underfoot from plain ground.
// kGroundMask also serves the rays that find the surface for the ripple and the splashes.
constexpr uint32_t kGroundMask = Layers::Mask({Layers::kGround});
constexpr uint32_t kPlatformsMask = Layers::Mask({Layers::kPlatforms});
constexpr uint32_t kStandMask = Layers::Mask({Layers::kGround, Layers::kPlatforms});
constexpr float kSplashHeight = 4.0f;  // above the water, a falling runner's splash begins

// Casts along world down, unlike PlatformsTick, which casts along the body's own down. Triggers
// are ignored, so a trigger volume on the way can't pass for a surface.
bool RayDown(const glm::vec3& from, float length, uint32_t mask, RaycastHit& hit) {
    return Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), hit, length, mask,
                            EQueryTriggerInteraction::Ignore);
}

// Moves the effect before starting it, so its first particles appear at the new place. A null
// effect is skipped, which lets callers pass an unset handle's result directly.
void PlayAt(ParticleSystem* ps, const glm::vec3& at, const glm::quat& rotation) {
    if (!ps) return;
    ps->transform()->SetPositionAndRotation(at, rotation);
    ps->Play();
}

}  // namespace

// The strings are keys of their own: renaming a method doesn't rename its key, so whatever calls
// it by name needs the same change.
void PersScript::DescribeMethods(MethodVisitor& m) {
    m.Method<&PersScript::Landed>("Landed");
    m.Method<&PersScript::JumpOverEnd>("JumpOverEnd");
    m.Method<&PersScript::PlayLeftHandSplashPS>("PlayLeftHandSplashPS");
    m.Method<&PersScript::PlayRightHandSplashPS>("PlayRightHandSplashPS");
    // Runner details.
    m.Method<&PersScript::PlaceLeftFootprint>("PlaceLeftFootprint");
    m.Method<&PersScript::PlaceRightFootprint>("PlaceRightFootprint");
    m.Method<&PersScript::LeftHandCrawl>("LeftHandCrawl");
    m.Method<&PersScript::RightHandCrawl>("RightHandCrawl");
    m.Method<&PersScript::ThrowLeftShoesOnFinish>("ThrowLeftShoesOnFinish");
    m.Method<&PersScript::ThrowRightShoesOnFinish>("ThrowRightShoesOnFinish");
    m.Method<&PersScript::ThrowShoesInAir>("ThrowShoesInAir");
    m.Method<&PersScript::SwitchNearMissOn>("SwitchNearMissOn");
    m.Method<&PersScript::SwitchNearMissOff>("SwitchNearMissOff");
    m.Method<&PersScript::StartToReadMonkeyBars>("StartToReadMonkeyBars");
    m.Method<&PersScript::StopToReadMonkeyBars>("StopToReadMonkeyBars");
    m.Method<&PersScript::AllowJumpInput>("AllowJumpInput");
    m.Method<&PersScript::AllowFallInJump>("AllowFallInJump");
    m.Method<&PersScript::SetJumpBendRatio>("SetJumpBendRatio");
}

// Setting takes tuned values, State takes what the ticks and starts write, and Reference takes
// handles. A new traversal field belongs here under the kind that fits it.
void PersScript::DescribeTraversalFields(FieldVisitor& v) {
    v.State("actionIndex", actionIndex);
    v.Reference("actionHolder", actionHolder);
    v.State("actionRecorded", actionRecorded);
    v.Setting("landSpeed", landSpeed);
    v.Setting("swimSpeed", swimSpeed);
    v.Reference("ripplePS", ripplePS);
    v.Setting("rippleZOffset", rippleZOffset);
    v.Reference("waterSplashPS", waterSplashPS);
    v.Setting("waterSplashZOffset", waterSplashZOffset);
    v.Reference("leftHandSplashPS", leftHandSplashPS);
    v.Reference("rightHandSplashPS", rightHandSplashPS);
    v.Setting("handSplashOffset", handSplashOffset);
    v.State("trapFallB", trapFallB);
    v.State("targetTrapFallY", targetTrapFallY);
    v.State("inJump", inJump);
    v.State("mayFallInJump", mayFallInJump);
    v.State("platformsB", platformsB);
    v.Reference("platformTr", platformTr);
    v.Reference("platformPositioner", platformPositioner);
    v.State("previousPlatformDistance", previousPlatformDistance);
    v.State("platformTargetY", platformTargetY);
    v.State("narrowRunB", narrowRunB);
    v.State("startNarrowDistance", startNarrowDistance);
    v.State("endNarrowDistance", endNarrowDistance);
    v.State("narrowRunTargetX", narrowRunTargetX);
    v.State("regionRampB", regionRampB);
    v.State("regionTimer", regionTimer);
    v.State("regionTime", regionTime);
    v.State("regionFromSpeed", regionFromSpeed);
    v.State("regionToSpeed", regionToSpeed);
}

// ---------------------------------------------------------------- speeds and the gate

void PersScript::SetRegionSpeeds(CameraSetter& holder) {
    // Zero means that the marker sets no region speed, so a ramp already under way goes on
    // untouched.
    if (holder.regionMaxSpeed == 0.0f) return;
    regionRampB = true;
    regionTimer = 0.0f;
    regionTime = holder.regionAccTime;
    regionCurve = holder.regionAccCurve;
    // Starting from the present speed keeps the change free of a jump, even when a new region
    // interrupts an unfinished ramp.
    regionFromSpeed = thisSpeed;
    regionToSpeed = holder.regionMaxSpeed;
}

// Sets the speed from the ramp's fixed ends and its elapsed time, not from last frame's speed, so
// errors don't build up. From 10 to 16 over 2 seconds, at 0.5 seconds k is 0.25; if the curve
// gives 0.25 there, the speed is 11.5.
void PersScript::ChangeToRegionSpeed() {
    if (!regionRampB) return;  // no ramp given: the base speed stays
    regionTimer += Time::deltaTime();
    // A time of zero or less goes straight to the curve's end instead of dividing by zero.
    const float k = regionTime > 0.0f ? Clamp01(regionTimer / regionTime) : 1.0f;
    thisSpeed = regionFromSpeed + Clamp01(regionCurve.Evaluate(k)) * (regionToSpeed - regionFromSpeed);
}

// Picks the speed by the first state that matches, so the order of the branches is their priority:
// an injury outranks a slide, a slide outranks a landing. With no match thisSpeed keeps its value.
// The result is false only when TrapFallTick ends the fall on a floor.
bool PersScript::StateSpeeds(float dt) {
    // A finished level counts as a held touch, so an injured runner keeps moving with no finger
    // down.
    const bool held = mouseHolded || levelFinishedB;
    if (injuredB && !monkeyBarsB) {
        injuredTimer += dt;
        if (dizzyB && held) {
            thisSpeed = swimB ? dizzySwimSpeed
                              : dizzyBaseSpeed +
                                    dizzyAnimationK * std::max(thisDizzyBoneZ - lastDizzyBoneZ, -1000.0f);
        } else if (crowlB && held && !jumpOverB) {
            // A crawl advances as far as the clip's hips have walked since the last frame.
            thisSpeed = crowlAnimationK * std::max(thisDizzyBoneZ - lastDizzyBoneZ, 0.0f);
            // Stored each crawling frame, so the next difference covers one frame only. If the
            // hips go from 0.30 to 0.35 with a factor of 60, the speed is 3; a backward sway gives
            // 0.
            lastDizzyBoneZ = thisDizzyBoneZ;
        } else if (halfB && held) {
            thisSpeed *= halfAnimationK;
        } else if (hitB) {
            // injuredTimer runs through the whole injury, so the hit curve is read at the share of
            // hitTime gone by and stays at its end afterwards.
            const float k = hitTime > 0.0f ? Clamp01(injuredTimer / hitTime) : 1.0f;
            thisSpeed = hitCurve.Evaluate(k) * hitMaxSpeed;
        }
    } else if (slideB || glideB) {
        ChangeToRegionSpeed();
    } else if (landB) {
        thisSpeed = landSpeed;
    } else if (trapFallB) {
        return TrapFallTick();
    } else if (fallForwardB && !trappedB) {
        // The speed is used before it is lowered, so the first tick runs at the full starting
        // value. With 6, a deceleration of 4 and ticks of 0.5 seconds, the speeds are 6, 4, 2, 0.
        thisSpeed = fallForwardCurrentSpeed;
        // A long fall slows to a drop, never to a run backwards.
        fallForwardCurrentSpeed = std::max(0.0f, fallForwardCurrentSpeed - fallForwardDeceleration * dt);
    } else if (monkeyBarsB) {
        thisSpeed = MonkeyBarsSpeed(held, dt);
    }
    return true;
}

// Later lines win: a jump over lifts the holds above it unless the runner is trapped, and a
// forward fall lifts them even then. A new hold therefore belongs in the first list, and a new
// exception after it.
void PersScript::TrueRunGate() {
    // Held in place by what holds the body; the cut code's planned cuts, the stretch and the
    // vacuum's exit join this list where they are declared.
    if (rollB || pushedB || mixerB || spinnerGrinderB || tarnGrinderB || stopToGrindB || rakedB ||
        squeezedB || vacuumB || reviveB || stretchB || unvacuumB)
        trueRun = false;
    if (jumpOverB && !trappedB) {
        trueRun = true;
        // The ramp advances here for a jump over, as StateSpeeds advances it for slides and
        // glides.
        ChangeToRegionSpeed();
    }
    if (fallForwardB) trueRun = true;
}

// Stops the runner only strictly between closeObstacleDistance and trueObstacleDistance, while the
// obstacle is closed and the runner isn't crawling. Outside that it clears the latch but leaves
// trueRun as the gate set it.
void PersScript::ClosedObstacleStop() {
    const ObstacleScript* o = thisObstacleScript.Get();
    const bool closed = o && o->closed && !crowlB;
    if (!closed || !(closeObstacleDistance < overallDistance && overallDistance < trueObstacleDistance)) {
        obstacleIsClosed = false;
        return;
    }
    trueRun = false;
    // The latch is still down only on the first held tick, so the carrier is placed once per stop,
    // and only short of cutObstacleDistance.
    if (!obstacleIsClosed && overallDistance < cutObstacleDistance) PlaceCarrierNow();
    obstacleIsClosed = true;
}

// ---------------------------------------------------------------- slide, land, jump over

void PersScript::SlideBugFix() {
    // Only a crawling runner is changed; for the others the call does nothing.
    if (!crowlB) return;
    if (Animator* a = animator.Get()) {
        // Clears a trigger that may still be waiting, so it can't throw the runner back into the
        // hit after the crawl is over.
        a->ResetTrigger("HitFromBehind");
        a->SetBool("CrowlB", false);
    }
    Regenerate();
    crowlB = false;
    targetSpeed = maxSpeed;
}

// Ends the landing: until landB drops, StateSpeeds pins the speed to landSpeed on each tick that
// reaches that branch.
void PersScript::Landed() {
    bendRatio = 0.0f;
    landB = false;
}

// Once jumpOverB drops, TrueRunGate no longer overrides the holds for this runner.
void PersScript::JumpOverEnd() {
    jumpOverB = false;
}

// ---------------------------------------------------------------- swim

void PersScript::StartSwim() {
    if (Animator* a = animator.Get()) a->SetTrigger("SwimT");
    // A slide left on would keep StateSpeeds on the region ramp through the swim.
    slideB = false;
    swimB = true;
    targetSpeed = swimSpeed;
    // The ripple is placed before it plays, so it doesn't start where the last swim left it.
    PlaceRippleEffect();
    if (ParticleSystem* ripple = ripplePS.Get()) ripple->Play();
}

void PersScript::Unswim() {
    // The guard keeps a stray call from setting the trigger and resetting targetSpeed on a runner
    // who is on land.
    if (!swimB) return LogCannotPerform("Unswim", "it is not swimming");
    targetSpeed = maxSpeed;
    if (Animator* a = animator.Get()) a->SetTrigger("UnswimT");
    swimB = false;
    if (ParticleSystem* ripple = ripplePS.Get()) ripple->Stop();
}

void PersScript::PlaceRippleEffect() {
    ParticleSystem* ripple = ripplePS.Get();
    if (!ripple) return;
    const glm::vec3 ahead = transform()->position() + transform()->forward() * rippleZOffset;
    RaycastHit hit;
    // The ray starts 5 above the runner's height and reaches 15 below it, so the surface is found
    // whether the body rides above or under it. On a miss the ripple stays where it was.
    if (Physics::Raycast(ahead + glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), hit, 20.0f,
                         kGroundMask, EQueryTriggerInteraction::Ignore))
        ripple->transform()->SetPosition(hit.point);
}

void PersScript::SwimRipple() {
    if (swimB) PlaceRippleEffect();
}

// Side is -1 for the left hand and 1 for the right, mirroring one offset across the body. The
// paddle call comes before the ray, so it happens even when no surface is found for the splash.
void PersScript::HandSplash(float side, ParticleSystem* splash) {
    PlayMultiplePaddleAS();
    const Transform* body = transform();
    const glm::vec3 at = body->position() + body->right() * (side * handSplashOffset.x) +
                         body->forward() * handSplashOffset.z + glm::vec3(0.0f, 10.0f, 0.0f);
    RaycastHit hit;
    if (!RayDown(at, 20.0f, kGroundMask, hit)) return;
    PlayAt(splash, hit.point, body->rotation());
}

void PersScript::PlayLeftHandSplashPS() {
    HandSplash(-1.0f, leftHandSplashPS.Get());
}

void PersScript::PlayRightHandSplashPS() {
    HandSplash(1.0f, rightHandSplashPS.Get());
}

// ---------------------------------------------------------------- trap fall

void PersScript::StartTrapFall(float newTargetTrapFallY) {
    StopNearMiss();
    // Turned off first, or PlatformsTick would find nothing underfoot on its next tick and start
    // the fall again.
    platformsB = false;
    Animator* a = animator.Get();
    if (a && a->IsInState("Idle")) a->Play("Idle");
    if (SplineFollower* f = splineFollower.Get()) f->applyRotation = false;
    // Physics carries the fall from here; both endings in TrapFallTick switch it off again.
    SwitchParentPhysicsOn(false);
    targetTrapFallY = newTargetTrapFallY;
    if (a) a->SetTrigger("FallIntoWater");
    // trapFallB makes StateSpeeds call TrapFallTick, while trappedB stops a jump over from forcing
    // trueRun in TrueRunGate.
    trappedB = trapFallB = true;
}

// Watches the fall until the carrier is down to targetTrapFallY, then starts the swim. In jump
// gameplay a floor ahead may end it sooner, and that is the one case returning false.
bool PersScript::TrapFallTick() {
    Transform* c = carrier();
    if (jumpGameplay) {
        // A floor ("U...") under the fall: the runner lands on it instead of the water.
        RaycastHit hit;
        // Looks 3 ahead of the body and 4 down, so the floor is noticed before the runner is over
        // it.
        const glm::vec3 ahead = transform()->position() + transform()->forward() * 3.0f;
        if (RayDown(ahead, 4.0f, kGroundMask, hit) && hit.transform &&
            hit.transform->gameObject()->GetName().starts_with("U")) {
            glm::vec3 p = c->position();
            p.y = targetTrapFallY;
            c->SetPosition(p);
            SwitchParentPhysicsOff();
            targetSpeed = maxSpeed;
            // The same steps as Unswim, written out because that one refuses a runner who isn't
            // swimming, as one falling from a platform may not be.
            if (Animator* a = animator.Get()) a->SetTrigger("UnswimT");
            swimB = false;
            if (ParticleSystem* ripple = ripplePS.Get()) ripple->Stop();
            trapFallB = false;
            return false;
        }
    } else {
        // Without jump gameplay the runner is held in place along the track and only drops.
        trueRun = false;
    }
    ParticleSystem* splash = waterSplashPS.Get();
    // With a target height of -6 the splash may start from -2 downwards. The isPlaying test keeps
    // later ticks of the same fall from restarting it.
    if (splash && !splash->isPlaying() && c->position().y <= targetTrapFallY + kSplashHeight) {
        RaycastHit hit;
        if (RayDown(c->position() + glm::vec3(0.0f, 5.0f, 0.0f), 10.0f, kGroundMask, hit)) {
            if (isPlayer) HapticManager::LightHapticImpact();
            splash->transform()->SetPosition(hit.point);
            splash->Play();
        }
    }
    if (c->position().y <= targetTrapFallY) {
        glm::vec3 p = c->position();
        // A physics step can carry the body past the mark, so a carrier at -6.3 is put back to -6
        // before the swim starts.
        p.y = targetTrapFallY;
        c->SetPosition(p);
        SwitchParentPhysicsOff();
        StartSwim();
        trapFallB = false;
    }
    return true;
}

// ---------------------------------------------------------------- platforms

void PersScript::PlatformsTick() {
    // Finds the platform underfoot, starts a fall when there is no footing, and otherwise shifts
    // the runner by the platform's own motion along its spline.
    if (!platformsB) return;
    const Transform* c = carrier();
    const glm::vec3 up = c->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 down = -transform()->up();
    RaycastHit hit;
    // From 1 above the carrier, a length of 2 reaches 1 below its feet.
    if (Physics::Raycast(up, down, hit, 2.0f, kPlatformsMask, EQueryTriggerInteraction::Ignore)) {
        if (hit.transform && platformTr.Get() != hit.transform) {
            platformTr = hit.transform;
            const Transform* parent = hit.transform->parent();
            platformPositioner = parent ? parent->gameObject()->GetComponent<SplinePositioner>() : nullptr;
            // Taking the new platform's distance at once makes the first shift zero; measured
            // against the old platform's, it would throw the runner along the track.
            if (const SplinePositioner* p = platformPositioner.Get()) previousPlatformDistance = p->distance;
        }
    } else if (!(inJump && !mayFallInJump)) {
        const glm::vec3 f = c->forward();
        auto stands = [&](float along, float length, uint32_t mask) {
            return Physics::Raycast(up + f * along, down, length, mask, EQueryTriggerInteraction::Ignore);
        };
        // One hit of two is enough, so a small gap or an edge under one point isn't a fall. In a
        // jump both points lie ahead and reach deeper, looking for where the runner will come
        // down.
        const bool standing = inJump ? stands(0.5f, 3.0f, kStandMask) || stands(2.0f, 3.0f, kStandMask)
                                     : stands(0.5f, 2.0f, kStandMask) || stands(-0.5f, 2.0f, kStandMask);
        if (!standing) {
            StartTrapFall(platformTargetY);
            return;
        }
    }
    if (const SplinePositioner* p = platformPositioner.Get()) {
        // The shift is the last distance minus the new one: if the platform goes from 40 to 39.5,
        // the runner is moved by 0.5.
        ChangeDistanceImmediately(previousPlatformDistance - p->distance, true);
        previousPlatformDistance = p->distance;
    }
}

// ---------------------------------------------------------------- narrow run

void PersScript::StartNarrowRun(CameraSetter& holder) {
    const GameManager* gm = gameManager.Get();
    // The player narrows only in boss levels; other runners do so in any level.
    if (isPlayer && !(gm && gm->bossLevel)) return;
    narrowRunB = true;
    narrowRunTargetX = holder.narrowRunTargetX;
    narrowRunCurve = holder.narrowRunCurve;
    startNarrowDistance = holder.trueDistance;
    // The end begins equal to the start, so a marker without a target leaves a span of zero and
    // NarrowRunTick stays at the curve's start.
    endNarrowDistance = holder.trueDistance;
    const Transform* target = holder.actionTargetTr.Get();
    if (!target) return LogCannotPerform("Start Narrow Run", "its marker has no end");
    if (const CameraSetter* end = target->gameObject()->GetComponent<CameraSetter>())
        endNarrowDistance = end->trueDistance;
    else  // the end a kind marks under its obstacle: as far along as it lies ahead of the marker
        endNarrowDistance +=
            glm::dot(target->position() - holder.transform()->position(), holder.transform()->forward());
}

// Blends from the runner's own side offset to the target on the same side of the track. With an
// offset of -2, a target of 0.5 and a curve value of 0.5, the result is -1.25. It works from
// followerOffset, not from the follower's present offset, so repeated ticks don't add up.
void PersScript::NarrowRunTick() {
    SplineFollower* f = splineFollower.Get();
    if (!narrowRunB || !f) return;
    const float span = endNarrowDistance - startNarrowDistance;
    const float t = span > 0.0f ? Clamp01((overallDistance - startNarrowDistance) / span) : 0.0f;
    const float side = followerOffset.x >= 0.0f ? 1.0f : -1.0f;
    f->offset.x =
        followerOffset.x + Clamp01(narrowRunCurve.Evaluate(t)) * (side * narrowRunTargetX - followerOffset.x);
}

// ---------------------------------------------------------------- obstacles restarted

Routine PersScript::RestartObstacle(Handle<ClipPlayer> player) {
    // The handle is looked up again after the wait, since the player may be destroyed during it.
    if (ClipPlayer* p = player.Get()) p->Stop();
    co_await WaitForSeconds(0.5f);
    if (ClipPlayer* p = player.Get()) p->Play();
}

Routine PersScript::RestartObstacle_2(Handle<GameObject> target) {
    if (GameObject* t = target.Get()) t->SetActive(false);
    // The target stays off until the next frame, then comes back on if it still exists.
    co_await NextFrame();
    if (GameObject* t = target.Get()) t->SetActive(true);
}

// ---------------------------------------------------------------- contacts

void PersScript::OnNeedleContact(Collider& needle) {
    if (isPlayer) HapticManager::LightHapticImpact();
    Transform* n = needle.transform();
    // Passes the needle's parent where there is one, else the needle itself, so the transform
    // handed over is never null.
    StartNeedlePS(n->position(), n->parent() ? n->parent() : n);
}

void PersScript::OnCollectable(Collider& collectable) {
    collectable.gameObject()->SetActive(false);
}

// Returns void so that a caller can log and leave in one return statement.
void PersScript::LogCannotPerform(std::string_view action, std::string_view why) {
    Log::Info("Runner", persName + " skips \"" + std::string(action) + "\": " + std::string(why));
}

}  // namespace holdrun
