// The runner's body pose: path parts, the lateral offset ramps, the heading, the bend model, the
// forward fall off a higher part, and the late-tick pose work common to every runner.
#include "platform/anim/Animator.h"
#include "platform/anim/JiggleBone.h"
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
#include "runner/PersScript.h"
#include "services/HapticManager.h"
#include "track/ObstacleScript.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

constexpr float kPartHeightStep = 0.5f;  // a part starting this much higher or lower is fallen onto
// The ray starts at the carrier and points down the body's own axis, so ground within 0.4 units
// counts as landed.
constexpr float kFallLandingRay = 0.4f;
constexpr float kHipsDepthZero = 0.9f;   // the hips' rest depth in the clips' frame
constexpr float kMinHeadingRun = 1e-3f;  // a horizontal share of a move below this has no heading

// Null in gives null out, here and in the two helpers below, so lookups such as
// FirstChild(FirstChild(arm)) can be chained without checks in between.
Transform* FirstChild(Transform* t) {
    return t && t->childCount() > 0 ? t->GetChild(0) : nullptr;
}

Transform* Child(Transform* t, std::string_view name) {
    return t ? t->Find(name) : nullptr;
}

JiggleBone* JiggleOf(Transform* t) {
    return t ? t->gameObject()->GetComponent<JiggleBone>() : nullptr;
}

// glm takes w first, so this is the identity rotation.
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

}  // namespace

// ---------------------------------------------------------------- skeleton

Transform* PersScript::SearchBone(std::string_view name, Transform* root) {
    // Depth first, testing the root before its children, so when two bones share a name the first
    // one met in child order wins. A null root gives null, which lets a failed search feed the
    // next one.
    if (!root) return nullptr;
    if (root->gameObject()->GetName() == name) return root;
    for (Transform* child : root->GetChildren())
        if (Transform* found = SearchBone(name, child)) return found;
    return nullptr;
}

// Everything is emptied first, so a rig that lacks a bone ends up with empty handles rather than
// ones left from an earlier call. The code that poses the bones skips empty handles.
void PersScript::SetAllBones() {
    if (fakePers) return;
    spineBones.fill({});
    thighBones.fill({});
    shinBones.fill({});
    armBones.fill({});
    forearmBones.fill({});
    handBones.fill({});
    spineJiggles.fill({});
    handJiggles.fill({});
    Transform* rig = SearchBone("metarig.067", transform());
    if (!rig) {
        Log::Once(ELogLevel::Warning, "bones:" + gameObject()->GetName(), "Runner",
                  gameObject()->GetName() + ": no rig \"metarig.067\" under the body; it cannot lean");
        return;
    }
    // The spine is found by position, not by name: each step takes the first child of the bone
    // before, so the order of children in the rig matters. The rig's first child becomes index 0,
    // the hips. If the chain ends early, the remaining slots stay null with a distance of 0.
    Transform* bone = rig;
    for (size_t i = 0; i < spineBones.size(); ++i) {
        bone = FirstChild(bone);
        spineBones[i] = bone;
        spineJiggles[i] = JiggleOf(bone);
        // The rest height is read here once, and LateUpdate and SpineToRest write it back, so the
        // rig must still be in its rest pose when this runs.
        interSpineBonesDists[i] = bone ? bone->localPosition().y : 0.0f;
    }
    Transform* hips = spineBones[0].Get();
    static constexpr std::string_view kSide[2] = {"L", "R"};
    // Legs are searched from the hips and arms from this bone, which keeps each search inside its
    // own branch of the rig.
    Transform* chest = SearchBone("spine.004", rig);
    for (size_t s = 0; s < 2; ++s) {
        const std::string side(kSide[s]);
        Transform* thigh = SearchBone("thigh." + side, hips);
        thighBones[s] = thigh;
        shinBones[s] = SearchBone("shin." + side, thigh);
        Transform* arm = SearchBone("upper_arm." + side, chest);
        Transform* forearm = SearchBone("forearm." + side, chest);
        armBones[s] = arm;
        forearmBones[s] = forearm;
        handBones[s] = FirstChild(forearm);
        // Each side fills three slots in a row: the left side 0 to 2, the right side 3 to 5, going
        // from the upper arm down through first children.
        handJiggles[3 * s] = JiggleOf(arm);
        handJiggles[3 * s + 1] = JiggleOf(FirstChild(arm));
        handJiggles[3 * s + 2] = JiggleOf(FirstChild(FirstChild(arm)));
    }
    dizzyBoneZToRead = hips;
    indicationPivot = FirstChild(spineBones[4].Get());
    hitPSPoint = Child(spineBones[2].Get(), "HitPSPlace");
    placeForVacuumSucker = SearchBone("PlaceForVacuumSucker", rig);
    monkeyTargetHand = SearchBone("hand.R.005", rig);
    headAccessory = Child(spineBones[4].Get(), "Head_Accessory");
    waistAccessory = Child(spineBones[2].Get(), "Waist_Accessory");
    spineAccessory = Child(spineBones[2].Get(), "Spine_Accessory");
    chestAccessory = Child(spineBones[3].Get(), "Chest_Accessory");
    rightHandAccessory = Child(handBones[1].Get(), "Right_Hand_Accessory");
    leftHandAccessory = Child(handBones[0].Get(), "Left_Hand_Accessory");
    // Turned off once is enough, because Jiggle returns at once on the same flag and so does not
    // touch these components again.
    if (!enableJiggle) {
        for (auto& j : spineJiggles)
            if (JiggleBone* b = j.Get()) b->SetEnabled(false);
        for (auto& j : handJiggles)
            if (JiggleBone* b = j.Get()) b->SetEnabled(false);
    }
}

// ---------------------------------------------------------------- path parts

int PersScript::TrackIndexOf(const SplineComputer* path) const {
    // The null test on the path matters: without it a null path would match an empty slot in the
    // list and come back as a valid index. The answer is -1 when there is no track or no match.
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    if (!track || !path) return -1;
    for (size_t i = 0; i < track->splineComputers.size(); ++i)
        if (track->splineComputers[i].Get() == path) return static_cast<int>(i);
    return -1;
}

// Moves on to the following part and keeps the overshoot: with a part of 50 and a distance of
// 50.3, the runner starts the next part at 0.3. overallDistance is left alone, since the change of
// part is no movement.
void PersScript::NextTrack() {
    SplineComputer* path = TrackPath(thisTrackIndex + 1);
    SplineFollower* f = splineFollower.Get();
    if (!path || !f) {
        // The last part has no next: a runner past its end waits at its end rather than being
        // sent back to the part's start.
        thisDistance = trackLength;
        PlaceCarrierNow();
        return;
    }
    ++thisTrackIndex;
    // Uses the length of the part being left, so it must come before trackLength is replaced
    // below.
    thisDistance -= trackLength;
    f->spline = path;
    trackLength = path->CalculateLength();
    // On entering the last part the runner is placed straight on it, without the height test that
    // could start a fall.
    if (!TrackPath(thisTrackIndex + 1)) {
        PlaceCarrierNow();
        return;
    }
    Transform* c = carrier();
    // The carrier is placed on the new part first, purely to learn how high that part lies
    // compared with where the runner was.
    const glm::vec3 before = c->position();
    PlaceCarrierNow();
    const glm::vec3 placed = c->position();
    if (std::fabs(placed.y - before.y) <= kPartHeightStep) return;
    FallForward();
    // The forward place comes from the new part, while x and height go back to what they were, so
    // the runner drops from its old height instead of snapping down. With 3 before and 1 after,
    // the gap of 2 exceeds 0.5 and the fall starts at 3. Any shift made by FallForward itself is
    // kept.
    const glm::vec3 moved = c->position() - placed;
    c->SetPosition({before.x + moved.x, before.y + moved.y, c->position().z});
}

// Carries the distance over as NextTrack does, but to a given part and without placing the
// carrier, which moves at the next placement.
void PersScript::SetNewTrack(SplineComputer* path) {
    thisTrackIndex = TrackIndexOf(path);
    thisDistance -= trackLength;
    SplineFollower* f = splineFollower.Get();
    if (thisTrackIndex < 0 || !f) return;
    f->spline = path;
    trackLength = path->CalculateLength();
}

void PersScript::SetNewSpline(SplineComputer* path) {
    SplineFollower* f = splineFollower.Get();
    if (!path || !f) return;
    f->spline = path;
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    const int last = track && !track->lengths.empty() ? static_cast<int>(track->lengths.size()) - 1 : 0;
    // A path that is not in the list gives -1 and is treated as part 0, and the upper bound keeps
    // the index inside the list of lengths. Unlike SetNewTrack, thisDistance stays as it is.
    thisTrackIndex = Clamp(Clamp(TrackIndexOf(path), 0, 100), 0, last);
    trackLength = path->CalculateLength();
}

void PersScript::SetNewThisDistanceImmediately(float newThisDistance) {
    // Must come before thisDistance is replaced, as it needs the old value. Going from 10 to 14 on
    // the part takes an overall distance of 110 to 114.
    overallDistance += newThisDistance - thisDistance;
    thisDistance = newThisDistance;
    PlaceCarrierNow();
}

// ---------------------------------------------------------------- lateral offset ramps

void PersScript::OffsetRamps() {
    // One ramp runs at a time, and thisOffsetIndex names the next one to start, so the ramps must
    // be listed in the order the runner meets them.
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    if (!useOffset || !track) return;
    const size_t i = static_cast<size_t>(thisOffsetIndex);
    if (!offsetRampB && thisOffsetIndex >= 0 && i < track->startOffsetDistances.size() &&
        i < track->endOffsetDistances.size() && i < track->endPosOffsets.size() &&
        overallDistance >= track->startOffsetDistances[i]) {
        // Starting from where the body is now, rather than from the previous ramp's stored end,
        // avoids a jump if something else has moved it.
        startPosOffset = transform()->localPosition();
        endPosOffset = track->endPosOffsets[i];
        startOffsetDistance = track->startOffsetDistances[i];
        endOffsetDistance = track->endOffsetDistances[i];
        ++thisOffsetIndex;
        offsetRampB = true;
    }
    if (!offsetRampB) return;
    // A ramp without length is a step: it ends where it starts, so the ramps after it still run.
    const float span = endOffsetDistance - startOffsetDistance;
    // For a ramp from 40 to 50 and a runner at 45, t is 0.5 and the curve then decides how much of
    // the sideways move is done.
    const float t = span > 0.0f ? Clamp01((overallDistance - startOffsetDistance) / span) : 1.0f;
    const float k = Clamp01(offsetCurve.Evaluate(t));
    transform()->SetLocalPosition(startPosOffset + k * (endPosOffset - startPosOffset));
    // The start test above has already run for this call, so a following ramp begins at the next
    // call at the earliest.
    if (t >= 1.0f) offsetRampB = false;
}

// ---------------------------------------------------------------- heading

void PersScript::Heading(float deltaTime) {
    Transform* c = carrier();
    // Without a parent the carrier is the body itself, whose local rotation holds the lean, so no
    // heading is applied.
    if (c == transform()) return;
    if (rotateFromPreviousPos && !injuredB) {
        const glm::vec3 pos = transform()->position();
        const glm::vec3 move = pos - previousPos;
        const float length = glm::length(move);
        // previousPos moves on only after more than 0.1 units, so a slow runner gathers its
        // movement over several frames. This keeps tiny jitters from turning it.
        if (length > 0.1f) {
            // For a move of (0.3, -0.4, 0) the length is 0.5, flat is (0.6, 0, 0) and run is 0.6.
            // Dividing by run then gives a unit direction without the slope.
            const glm::vec3 flat(move.x / length, 0.0f, move.z / length);
            const float run = glm::length(flat);
            // Straight down (a trap fall) has no horizontal direction: the runner keeps facing
            // where it faced.
            if (run >= kMinHeadingRun) c->SetRotation(LookRotation(flat / run));
            previousPos = pos;
        }
    }
    if (lerpRotation) {
        // The turn starts from last frame's smoothed result, not from the carrier's present
        // rotation, so the smoothing builds up over frames.
        const glm::quat r = Slerp(previousRot, c->rotation(), rotLerp * deltaTime);
        c->SetRotation(r);
        previousRot = r;
    }
}

// ---------------------------------------------------------------- bend

void PersScript::BendWhileHeld(float deltaTime) {
    // Closes a share of the gap to speedRatio. With a bendLerp of 5 and a frame of 0.02 s that
    // share is 0.1, and the clamp stops a long frame from overshooting.
    bendRatio += Clamp01(bendLerp * deltaTime) * (speedRatio - bendRatio);
}

// Plays the curve from the moment of release: TouchUp sets stopBendRatio to 0 and stores the bend
// held then. With 0.8 stored and the curve at 0.5, the bend is 0.4.
void PersScript::BendReleased(float deltaTime) {
    stopBendRatio = Clamp01(stopBendRatio + stopBendSpeed * deltaTime);
    bendRatio = stopBendCurve.Evaluate(stopBendRatio) * lastBandRatio;
}

// Works in two phases told apart by bendSettingsChanged: the ramp up before an obstacle with its
// own bend settings, then the ramp back down after it.
void PersScript::ObstacleBendRamp() {
    const ObstacleScript* o = thisObstacleScript.Get();
    if (!o || jumpGameplay) return;
    if (!bendSettingsChanged) {
        if (!o->changeBendSettings || !(overallDistance > trueObstacleDistance - 22.0f)) return;
        // For an obstacle at 100 the ramp is 0 up to 80, 0.5 at 87.5 and 1 at 95. With a base of
        // 0.7 and an obstacle value of 1.1, halfway gives 0.9.
        const float t = Clamp01((overallDistance - (trueObstacleDistance - 20.0f)) / 15.0f);
        superBendRatio = t;
        thisBendMultiplier = newBendMultiplier = bendMultiplier + t * (o->newBendMultiplier - bendMultiplier);
        if (t >= 1.0f) bendSettingsChanged = true;
        return;
    }
    // Measured from bendChangerDistance, because by now the current obstacle may already be the
    // next one.
    if (!(overallDistance > bendChangerDistance + 5.0f)) return;
    // The divisor is negative, so the value falls with distance: for a changer at 100 it is 1 at
    // 105, 0.5 at 112.5 and 0 at 120, where the base multiplier is back.
    const float u = Clamp01((overallDistance - (bendChangerDistance + 20.0f)) / -15.0f);
    superBendRatio = u;
    thisBendMultiplier = bendMultiplier + u * (newBendMultiplier - bendMultiplier);
    if (u <= 0.0f) bendSettingsChanged = false;
}

void PersScript::CloseBend(float deltaTime) {
    // Eases the whole lean out while trueRun is false and back in once it is true. At a speed of 2
    // and frames of 0.02 s, the full change takes 25 frames.
    closeBendMultiplier =
        Clamp01(closeBendMultiplier + (trueRun ? 1.0f : -1.0f) * closeBendSpeed * deltaTime);
}

void PersScript::SetBendRatio(float newBendRatio, bool /*injure*/) {
    // Takes effect at once, without waiting for a tick. While the runner is uninjured, Update
    // writes the same parameter again with the near-miss factor included.
    bendRatio = newBendRatio;
    if (Animator* a = animator.Get())
        a->SetFloat("BendRatio", closeBendMultiplier * thisBendMultiplier * newBendRatio);
}

void PersScript::GyroboardWheels(float deltaTime) {
    // Multiplying on the right turns each wheel about its own x axis, and a negative bend rolls it
    // backwards.
    for (auto& w : wheelsTrs)
        if (Transform* t = w.Get())
            t->SetLocalRotation(t->localRotation() *
                                Euler(wheelRotSpeed * bendRatio * deltaTime, 0.0f, 0.0f));
}

// ---------------------------------------------------------------- forward fall

void PersScript::SwitchParentPhysicsOn(bool useCollider) {
    // Hands the carrier's height to physics: the body becomes movable and the follower stops
    // applying the path's height, which would otherwise cancel the fall.
    if (Rigidbody* rb = parentRigidbody.Get()) rb->isKinematic = false;
    if (useCollider)
        if (SphereCollider* c = parentCollider.Get()) c->SetEnabled(true);
    if (SplineFollower* f = splineFollower.Get()) f->applyHeight = false;
}

// Leaves applyHeight off, so the caller has to turn it back on, as FallForwardLanding does.
void PersScript::SwitchParentPhysicsOff() {
    if (Rigidbody* rb = parentRigidbody.Get()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->isKinematic = true;
    }
    if (SphereCollider* c = parentCollider.Get()) c->SetEnabled(false);
}

void PersScript::FallForward() {
    if (Animator* a = animator.Get()) a->SetTrigger("Fall");
    SwitchParentPhysicsOn(true);
    // Set after the body has been made movable, so the upward push acts on a body that physics is
    // driving.
    if (Rigidbody* rb = parentRigidbody.Get())
        rb->SetVelocity(glm::vec3(0.0f, fallForwardInitialUpForce, 0.0f));
    // Even a slow runner falls with at least 12: a speed of 5 becomes 12, while 20 stays 20.
    fallForwardCurrentSpeed = Clamp(thisSpeed, 12.0f, 100.0f);
    fallForwardB = true;
}

void PersScript::FallForwardLanding() {
    if (!fallForwardB) return;
    Transform* c = carrier();
    const glm::vec3 origin = c->position();
    // Landing is found in two ways, and this ray against ground colliders is tried first.
    bool landed = Physics::Raycast(origin, -transform()->up(), kFallLandingRay,
                                   Layers::Mask({Layers::kGround}), EQueryTriggerInteraction::Ignore);
    // The path's own surface is ground too, where no collider marks it, but not where the road
    // is open (a ledge's drop): there only what lies below catches the runner.
    const SplineFollower* f = splineFollower.Get();
    const Rigidbody* rb = parentRigidbody.Get();
    const SplineMesh* road = f && f->spline ? f->spline->gameObject()->GetComponent<SplineMesh>() : nullptr;
    // Requiring a downward or zero velocity keeps the first upward push from counting as a
    // landing, since the runner may still be at path height then. A carrier without a rigidbody
    // passes this test.
    if (!landed && f && f->spline && (!rb || rb->velocity().y <= 0.0f) &&
        !(road && road->IsOpenAt(thisDistance))) {
        // With the path at 2.0, its up axis vertical and an offset of 0.3, the runner lands once
        // its carrier is at 2.3 or below.
        const glm::vec3 onPath = f->lastSample.position + f->lastSample.up * f->offset.y;
        landed = origin.y <= onPath.y;
    }
    if (!landed) return;
    // A backward lean for the touchdown, which the usual bend update then works off. BendTilt
    // treats it as zero.
    bendRatio = -0.5f;
    if (Animator* a = animator.Get()) a->SetTrigger("FallToRun");
    if (isPlayer) HapticManager::LightHapticImpact();
    fallForwardB = false;
    // Physics is turned off before the path takes the height back, so the placement below is not
    // fought by leftover velocity.
    SwitchParentPhysicsOff();
    if (SplineFollower* follower = splineFollower.Get()) {
        follower->applyHeight = true;
        PlaceCarrierNow();
    }
}

// ---------------------------------------------------------------- late tick

void PersScript::LateUpdate() {
    if (fakePers) return;
    const float dt = Time::deltaTime();
    // Order matters from here on: each step rewrites bones or the body's rotation on top of what
    // the animation and the earlier steps left, so moving one changes what shows.
    if (crowlB || monkeyBarsB) SampleRootMotion();
    if (monkeyBarsB) MonkeyBarHold();
    if (squeezedB) SpineToRest();
    if (overrideAnimationSpineBones)
        for (size_t i = 0; i < spineBones.size(); ++i)
            if (Transform* b = spineBones[i].Get()) {
                // Restores only the height of each bone and keeps the animation's x and z, unlike
                // SpineToRest, which resets the whole local pose.
                glm::vec3 p = b->localPosition();
                p.y = interSpineBonesDists[i];
                b->SetLocalPosition(p);
            }
    IndicationMarker();
    if (nearMissBustB) LegFiresFollowShoes();
    if (!injuredB) {
        GyroboardLean(dt);
        BendTilt();
    }
    if (squeezedB) SqueezePose();
    if (stretchB) StretchTick(dt);
    if (vacuumB) VacuumTick(dt);
    if (unvacuumB) UnvacuumTick(dt);
    if (!injuredB && (spinnerGrinderB || glideB)) {
        // Keeps the pitch and drops yaw and roll. While gliding, the next step clears the pitch as
        // well.
        const glm::vec3 e = EulerAngles(transform()->localRotation());
        transform()->SetLocalRotation(Euler(e.x, 0.0f, 0.0f));
    }
    if (glideB || jumpGameplay) transform()->SetLocalRotation(kNoRotation);
}

void PersScript::SampleRootMotion() {
    Transform* hips = dizzyBoneZToRead.Get();
    if (!hips) return;
    glm::vec3 p = hips->localPosition();
    // Stores how far the clip has carried the hips before that movement is removed from the bone:
    // a local z of -0.7 gives 0.2. Zeroing z below keeps the mesh over its carrier.
    thisDizzyBoneZ = p.z + kHipsDepthZero;
    p.z = 0.0f;
    hips->SetLocalPosition(p);
}

void PersScript::SpineToRest() {
    for (size_t i = 0; i < spineBones.size(); ++i)
        if (Transform* b = spineBones[i].Get())
            b->SetLocalPositionAndRotation({0.0f, interSpineBonesDists[i], 0.0f}, kNoRotation);
}

void PersScript::IndicationMarker() {
    Transform* marker = playerIndication.Get();
    const Transform* pivot = indicationPivot.Get();
    if (!indicationFollowHead || !marker || !pivot) return;
    // A lean either way raises the marker: with offsets of 0.5 and 1.5 and a bend of -0.4, h is
    // 0.9. Bends past 1 add no more.
    const float h = minIndicationYOffset +
                    (maxIndicationYOffset - minIndicationYOffset) * std::min(std::fabs(bendRatio), 1.0f);
    const glm::vec3 head = pivot->position() + glm::vec3(0.0f, h, 0.0f);
    // Halfway between the raised head point and the marker's rest place on the body, so it follows
    // the head at half strength.
    marker->SetPosition(0.5f * (head + transform()->TransformPoint(playerIndicationStartPos)));
}

void PersScript::GyroboardLean(float deltaTime) {
    // Applies once the input is released. The body then drifts towards a shift and pitch set by
    // bendRatio, closing a fifth of the gap in a frame of 0.02 s.
    if (!onGyroboard || mouseHolded) return;
    const float f = Clamp01(10.0f * deltaTime);
    Transform* t = transform();
    t->SetLocalPosition(Lerp(t->localPosition(), glm::vec3(0.0f, 0.0f, bendRatio * gyroStopMaxDeviation), f));
    const float pitch = EulerAngles(t->localRotation()).x;
    t->SetLocalRotation(Euler(Lerp(pitch, bendRatio * gyroStopMaxAngle, f), 0.0f, 0.0f));
}

// The extra lean an obstacle asks for: the body pitches about its own right axis (so it keeps its
// heading on a curve) and each spine bone adds its share. A negative bend never tilts.
void PersScript::BendTilt() {
    if (!(superBendRatio > 0.0f)) return;
    const float k = Clamp01(bendRatio);
    const float s = superBendRatio * closeBendMultiplier * k;
    // Sets the body's rotation outright, replacing a pitch from GyroboardLean. With superBendRatio
    // 0.5, closeBendMultiplier 1 and a bend of 0.8, s is 0.4, so an angle of 30 gives 12 degrees.
    transform()->SetLocalRotation(Euler(additionalBendAngle * s, 0.0f, 0.0f));
    for (size_t i = 0; i < spineBones.size(); ++i)
        if (Transform* b = spineBones[i].Get())
            b->SetLocalRotation(b->localRotation() * Euler(spineBonesAddBendAngles[i] * s, 0.0f, 0.0f));
}

void PersScript::Jiggle(float deltaTime) {
    if (!enableJiggle) return;
    // A dizzy runner jiggles only if it is also needled; crawling and the vacuum rule it out in
    // any case.
    const bool may = !crowlB && !vacuumB && (!dizzyB || needledB);
    canJiggleSpine = canJiggleHand = may;
    const float step = jiggleChangeSpeed * deltaTime;
    // The values slide instead of switching, so the angle limits open and close gradually when a
    // state starts or ends.
    spineJiggleValue = Clamp01(MoveTowards(spineJiggleValue, may ? 1.0f : 0.0f, step));
    handJiggleValue = Clamp01(MoveTowards(handJiggleValue, may ? 1.0f : 0.0f, step));
    for (auto& j : spineJiggles)
        if (JiggleBone* b = j.Get())
            b->angleLimit =
                minSpineJiggleAngle + spineJiggleValue * (maxSpineJiggleAngle - minSpineJiggleAngle);
    // While the input is held the arms swing without a limit. The limit itself is still updated,
    // so it already has the right value on release.
    const bool loose = canJiggleHand && mouseHolded;
    for (auto& j : handJiggles)
        if (JiggleBone* b = j.Get()) {
            b->angleLimit = minHandJiggleAngle + handJiggleValue * (maxHandJiggleAngle - minHandJiggleAngle);
            b->overrideValue = loose ? 1.0f : 0.0f;
            b->useAngleLimit = !loose;
        }
}

}  // namespace holdrun
