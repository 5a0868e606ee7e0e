/*
 * Takes a runner from waking to the finish. ForcedAwake loads tuning and bones, Start puts it on
 * the track and StartGame picks its first obstacle; each Update then reads input or bot decisions,
 * runs Movements and passes the lean to the animator. Movements turns the held input into speed
 * and bend, then moves the carrier along the path while the body leans and shifts beneath it.
 * thisDistance counts along the current part and overallDistance along the whole track, so a move
 * must change both equally. Crossing the finish leads to the stairs or to Finish.
 */
#include "runner/PersScript.h"

#include <cstdio>

#include "camera/CameraScript.h"
#include "camera/CameraSetterManager.h"
#include "economy/UpgradeManager.h"
#include "effects/FaceManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/JiggleBone.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Engine.h"
#include "platform/core/Methods.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/device/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "play/GameManager.h"
#include "play/GameSeeds.h"
#include "play/LevelOverride.h"
#include "play/SavedKeys.h"
#include "track/ObstacleScript.h"
#include "track/PlayersParentScript.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

constexpr float kFinishRunOut = 8.0f;     // a runner reports its finish this far past the line
constexpr float kBotStairsClaim = 20.0f;  // a bot this close to the line takes the stairs away
constexpr float kStairsApproach = 12.5f;
constexpr float kCrawlStepCap = 0.3f;

// %g drops trailing zeros, so 1.5 prints as "1.5" and 12 as "12", where std::to_string would give
// six decimals.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// A stored tuning value of 0 or less would leave the runner unable to move; the first-launch
// value is used instead (the store may have been erased by the developer tools).
float TuningOrDefault(std::string_view key, int fallback, float scale) {
    // A missing key reads as 0 and so takes the same path as a stored 0.
    int v = Preferences::GetInt(key, 0);
    if (v <= 0) {
        Log::Once(ELogLevel::Warning, std::string("tuning:") + std::string(key), "Runner",
                  std::string("\"") + std::string(key) + "\" is missing or not positive; using " +
                      std::to_string(fallback));
        v = fallback;
    }
    // Tuning is stored as whole numbers and scaled here: 120 with a scale of 10 gives a speed of
    // 12.
    return static_cast<float>(v) / scale;
}

// Accepts a null animator, so callers can pass a handle's Get() result directly, as with the bool
// version below.
void SetRunnerTrigger(Animator* a, std::string_view name) {
    if (a) a->SetTrigger(name);
}
void SetRunnerBool(Animator* a, std::string_view name, bool v) {
    if (a) a->SetBool(name, v);
}

}  // namespace

// A new member is not visited until it is added here or in one of the helpers called further down.
// The text names are written separately from the members and do not follow a rename.
void PersScript::DescribeFields(FieldVisitor& v) {
    v.Setting("isPlayer", isPlayer);
    v.Setting("isLeadingCamera", isLeadingCamera);
    v.Setting("PlayAsBot", PlayAsBot);
    v.Setting("fakePers", fakePers);
    v.Setting("isClone", isClone);
    v.Setting("jumpGameplay", jumpGameplay);
    v.Setting("siblingIndex", siblingIndex);
    v.Setting("persScriptIndex", persScriptIndex);
    v.Setting("persName", persName);
    v.Setting("levelInt", levelInt);
    v.Setting("BotLevel", BotLevel);
    v.Setting("minSpeed", minSpeed);
    v.Setting("timeToSuperIdle", timeToSuperIdle);
    v.Setting("defaultCameraPosLerp", defaultCameraPosLerp);
    v.Setting("individualGravity", individualGravity);
    v.Setting("followerOffset", followerOffset);
    v.Setting("regenerationStartDelay", regenerationStartDelay);
    v.Setting("bendLerp", bendLerp);
    v.Setting("stopBendSpeed", stopBendSpeed);
    v.Setting("closeBendSpeed", closeBendSpeed);
    v.Setting("additionalBendAngle", additionalBendAngle);
    // The elements all go out under one name, so only their order tells them apart.
    for (size_t i = 0; i < spineBonesAddBendAngles.size(); ++i)
        v.Setting("spineBonesAddBendAngles", spineBonesAddBendAngles[i]);
    v.Setting("rotateFromPreviousPos", rotateFromPreviousPos);
    v.Setting("lerpRotation", lerpRotation);
    v.Setting("rotLerp", rotLerp);
    v.Setting("indicationFollowHead", indicationFollowHead);
    v.Setting("minIndicationYOffset", minIndicationYOffset);
    v.Setting("maxIndicationYOffset", maxIndicationYOffset);
    v.Setting("switchIndicationOffOnPlay", switchIndicationOffOnPlay);
    v.Setting("enableJiggle", enableJiggle);
    v.Setting("jiggleChangeSpeed", jiggleChangeSpeed);
    v.Setting("minSpineJiggleAngle", minSpineJiggleAngle);
    v.Setting("maxSpineJiggleAngle", maxSpineJiggleAngle);
    v.Setting("minHandJiggleAngle", minHandJiggleAngle);
    v.Setting("maxHandJiggleAngle", maxHandJiggleAngle);
    v.Setting("fallForwardInitialUpForce", fallForwardInitialUpForce);
    v.Setting("fallForwardDeceleration", fallForwardDeceleration);
    v.Setting("onGyroboard", onGyroboard);
    v.Setting("wheelRotSpeed", wheelRotSpeed);
    v.Setting("gyroStopMaxDeviation", gyroStopMaxDeviation);
    v.Setting("gyroStopMaxAngle", gyroStopMaxAngle);
    v.State("mouseHolded", mouseHolded);
    v.State("accelerationSpeed", accelerationSpeed);
    v.State("decelerationSpeed", decelerationSpeed);
    v.State("speedRatio", speedRatio);
    v.State("thisSpeed", thisSpeed);
    v.State("targetSpeed", targetSpeed);
    v.State("targetSpeedMultiplier", targetSpeedMultiplier);
    v.State("thisMinSpeed", thisMinSpeed);
    v.State("maxSpeed", maxSpeed);
    v.State("animationRunSpeed", animationRunSpeed);
    v.State("trueRun", trueRun);
    v.State("isRunningFullSpeed", isRunningFullSpeed);
    v.State("crowlAnimationK", crowlAnimationK);
    v.State("bendMultiplier", bendMultiplier);
    v.State("thisBendMultiplier", thisBendMultiplier);
    v.State("closeBendMultiplier", closeBendMultiplier);
    v.State("bendRatio", bendRatio);
    v.State("thisNearMissBendMult", thisNearMissBendMult);
    v.State("thisCameraPosLerp", thisCameraPosLerp);
    v.State("overallDistance", overallDistance);
    v.State("thisDistance", thisDistance);
    v.State("trackLength", trackLength);
    v.State("thisTrackIndex", thisTrackIndex);
    v.State("followSpline", followSpline);
    v.State("finishDistance", finishDistance);
    v.State("thisObstacleIndex", thisObstacleIndex);
    v.Reference("thisObstacleScript", thisObstacleScript);
    v.State("trueObstacleDistance", trueObstacleDistance);
    v.State("endObstacleDistance", endObstacleDistance);
    v.State("closeObstacleDistance", closeObstacleDistance);
    v.State("startScreamObstacleDistance", startScreamObstacleDistance);
    v.State("endScreamObstacleDistance", endScreamObstacleDistance);
    v.State("cutObstacleDistance", cutObstacleDistance);
    v.State("noncutObstacleDistance", noncutObstacleDistance);
    v.State("minusSafeZone", minusSafeZone);
    v.State("plusSafeZone", plusSafeZone);
    v.State("obstacleIsClosed", obstacleIsClosed);
    v.State("bendChangerDistance", bendChangerDistance);
    v.State("lastBandRatio", lastBandRatio);
    v.State("stopBendRatio", stopBendRatio);
    v.State("newBendMultiplier", newBendMultiplier);
    v.State("superBendRatio", superBendRatio);
    v.State("bendSettingsChanged", bendSettingsChanged);
    v.State("previousPos", previousPos);
    v.State("previousRot", previousRot);
    v.State("useOffset", useOffset);
    v.State("offsetRampB", offsetRampB);
    v.State("startOffsetDistance", startOffsetDistance);
    v.State("endOffsetDistance", endOffsetDistance);
    v.State("startPosOffset", startPosOffset);
    v.State("endPosOffset", endPosOffset);
    v.State("thisOffsetIndex", thisOffsetIndex);
    v.State("thisDizzyBoneZ", thisDizzyBoneZ);
    v.State("lastDizzyBoneZ", lastDizzyBoneZ);
    v.State("fallForwardB", fallForwardB);
    v.State("fallForwardCurrentSpeed", fallForwardCurrentSpeed);
    v.State("canJiggleSpine", canJiggleSpine);
    v.State("canJiggleHand", canJiggleHand);
    v.State("spineJiggleValue", spineJiggleValue);
    v.State("handJiggleValue", handJiggleValue);
    v.State("finishedB", finishedB);
    v.State("levelFinishedB", levelFinishedB);
    v.State("canComeFirst", canComeFirst);
    v.State("endGameB1", endGameB1);
    v.State("endGameB2", endGameB2);
    v.State("stairsFinish", stairsFinish);
    v.State("runOnFinishStairsB", runOnFinishStairsB);
    v.State("mayStopStairRun", mayStopStairRun);
    v.State("finishTargetPos", finishTargetPos);
    v.State("addedGemCount", addedGemCount);
    v.Setting("finishStairsSpeed", finishStairsSpeed);
    v.State("stairsRunTargetPos", stairsRunTargetPos);
    v.Reference("lastStep", lastStep);
    v.State("gemsCollectedOnStairs", gemsCollectedOnStairs);
    v.Reference("gemsToSnap", gemsToSnap);
    v.Reference("gemAS", gemAS);
    v.Reference("gemTargetTr", gemTargetTr);
    v.State("losedInAdvance", losedInAdvance);
    v.State("superIdleB", superIdleB);
    v.State("timerToSuperIdle", timerToSuperIdle);
    v.State("mayJump", mayJump);
    v.State("TriggerBotJump", TriggerBotJump);
    v.State("mayShowHoldTutorial", mayShowHoldTutorial);
    v.Reference("holdTutorialGO", holdTutorialGO);
    v.State("hapticByStep", hapticByStep);
    v.State("hapticLineDistance", hapticLineDistance);
    v.State("nextLineDistance", nextLineDistance);
    v.State("moveCamera", moveCamera);
    v.State("awakeIsDone", awakeIsDone);
    v.State("firstUpdate", firstUpdate);
    v.State("lockPersRotation", lockPersRotation);
    v.State("rakedB", rakedB);
    v.State("thisRegenerationTime", thisRegenerationTime);
    v.State("thisRegenerationTimer", thisRegenerationTimer);
    v.State("slicesCount", slicesCount);
    v.State("kicksCount", kicksCount);
    v.State("faceIndex", faceIndex);
    v.Reference("faceManager", faceManager);
    v.State("lastPersPos", lastPersPos);
    v.State("injuredB", injuredB);
    v.State("crowlB", crowlB);
    v.State("ropedB", ropedB);
    v.State("ropedInjuryB", ropedInjuryB);
    v.State("swimB", swimB);
    v.State("monkeyBarsB", monkeyBarsB);
    v.State("slideB", slideB);
    v.State("landB", landB);
    v.State("jumpOverB", jumpOverB);
    v.State("vacuumBendB", vacuumBendB);
    v.State("pushedB", pushedB);
    v.State("dizzyB", dizzyB);
    v.State("needledB", needledB);
    v.State("vacuumB", vacuumB);
    v.State("squeezedB", squeezedB);
    v.State("glideB", glideB);
    v.State("spinnerGrinderB", spinnerGrinderB);
    v.State("overrideAnimationSpineBones", overrideAnimationSpineBones);
    v.Reference("spineBones", spineBones);
    v.Reference("thighBones", thighBones);
    v.Reference("shinBones", shinBones);
    v.Reference("armBones", armBones);
    v.Reference("forearmBones", forearmBones);
    v.Reference("handBones", handBones);
    for (float& d : interSpineBonesDists) v.State("interSpineBonesDists", d);
    v.Reference("spineJiggles", spineJiggles);
    v.Reference("handJiggles", handJiggles);
    v.Reference("dizzyBoneZToRead", dizzyBoneZToRead);
    v.Reference("indicationPivot", indicationPivot);
    v.Reference("hitPSPoint", hitPSPoint);
    v.Reference("placeForVacuumSucker", placeForVacuumSucker);
    v.Reference("monkeyTargetHand", monkeyTargetHand);
    v.Reference("headAccessory", headAccessory);
    v.Reference("waistAccessory", waistAccessory);
    v.Reference("spineAccessory", spineAccessory);
    v.Reference("chestAccessory", chestAccessory);
    v.Reference("rightHandAccessory", rightHandAccessory);
    v.Reference("leftHandAccessory", leftHandAccessory);
    v.Reference("playerIndication", playerIndication);
    v.State("playerIndicationStartPos", playerIndicationStartPos);
    v.Reference("wheelsTrs", wheelsTrs);
    v.State("trappedB", trappedB);
    DescribeTraversalFields(v);
    bot.DescribeFields(v);
    DescribeInjuryFields(v);
    DescribeHangingFields(v);
    DescribeDeformingFields(v);
    DescribeCutFields(v);
    v.Reference("animator", animator);
    v.Reference("gameManager", gameManager);
    v.Reference("playersParentScript", playersParentScript);
    v.Reference("cameraScript", cameraScript);
    v.Reference("cameraSetterManager", cameraSetterManager);
    v.Reference("splineFollower", splineFollower);
    v.Reference("parentRigidbody", parentRigidbody);
    v.Reference("parentCollider", parentCollider);
    DescribeDetails(v);
    // The boost also writes thisNearMissBendMult and thisCameraPosLerp, but those are visited
    // above and DescribeNearMiss leaves them out.
    DescribeNearMiss(v);
    v.State("runStartFrame", runStartFrame);
    v.State("jumpInputPendingB", jumpInputPendingB);
}

// The parent is what travels along the path and turns with it, while the body keeps its lean and
// side offset as local values. A body without a parent is its own carrier.
Transform* PersScript::carrier() const {
    return transform()->parent() ? transform()->parent() : transform();
}

// ---------------------------------------------------------------- set-up

void PersScript::Awake() {
    // Shared by the bots, which reach the player through this pointer to take away its stairs or
    // its win.
    if (isPlayer && isLeadingCamera) playerPersScript = this;
    // A body copied while hurt (a cut replaces the body) carries on its original's wait from the
    // time already waited: routines stay with the object that started them, and without its own
    // wait the copy would never regrow.
    if (isClone) {
        // The copy's face starts afresh: ask it for the face the original showed.
        const int shown = faceIndex;
        // SetFace returns early when asked for the face already stored, so the index must be made
        // invalid first. Clearing the handle makes it search again, starting with the copy's own
        // body.
        faceIndex = -1;
        faceManager = {};
        SetFace(shown);
    }
    if (isClone && injuredB) {
        // The copied number belongs to the original's routine, so it is cleared before the copy
        // starts its own, which happens only if the copy is active.
        reviveWaitRoutine = 0;
        if (gameObject()->activeInHierarchy()) reviveWaitRoutine = StartRoutine(ReviveWait(true));
    }
}

// Can be called ahead of Start, which calls it itself if nobody has. The flag makes a second call
// do nothing.
void PersScript::ForcedAwake() {
    if (awakeIsDone) return;
    animator = gameObject()->GetComponent<Animator>();
    RandomIdle();
    // The accessory holders used further down are found here, so this has to come before them.
    SetAllBones();
    ResetCutterTarget();
    if (Transform* c = transform()->parent()) {
        parentRigidbody = c->gameObject()->GetComponent<Rigidbody>();
        parentCollider = c->gameObject()->GetComponent<SphereCollider>();
        playerIndication = c->Find("PlayerIndication");
        // Read before IndicationMarker starts moving the marker, so this is its true rest place.
        if (Transform* marker = playerIndication.Get()) playerIndicationStartPos = marker->localPosition();
    }

    // Distances, intensity and sharpness are stored in hundredths, so 35 becomes 0.35. A missing
    // key gives 0 here without a fallback.
    hapticByStep = Preferences::GetInt(keys::HapticByStep, 0) == 1;
    hapticLineDistance = static_cast<float>(Preferences::GetInt(keys::HapticLineDistance, 0)) / 100.0f;
    stepHapticIntensity = static_cast<float>(Preferences::GetInt(keys::HapticLineIntensity, 0)) / 100.0f;
    stepHapticSharpness = static_cast<float>(Preferences::GetInt(keys::HapticLineSharpness, 0)) / 100.0f;
    thisCameraPosLerp = defaultCameraPosLerp;
    maxSpeed = targetSpeed = TuningOrDefault(keys::MaxSpeed, 120, 10.0f);
    bendMultiplier = 0.7f;

    UpgradeManager* upgrades = UpgradeManager::upgradeManager.Get();
    const float worldSpeed = upgrades ? upgrades->thisWorldSpeed : 1.0f;
    // Runners not played as bots have their speed and revive time filled in by the upgrade
    // manager; bots get a random speed around the world speed and a fixed revive time.
    if (!PlayAsBot) {
        if (upgrades) upgrades->UpdateSpeedInfo(*this, false);
        if (upgrades) upgrades->UpdateReviveTimeInfo(*this, false);
    } else {
        // The upper bound is excluded, so c is 0 or 1 and 2 * c - 1 is -1 or +1: slower or faster
        // than the world speed.
        const int c = GameSeeds::race.Range(0, 2);
        const float f = GameSeeds::race.Range(0.05f, 0.1f);
        const float maxValue = upgrades ? upgrades->maxSpeedValue : 2.0f;
        // The spread grows with siblingIndex. With a world speed of 1, f at 0.08 and index 3, the
        // result is 0.84 or 1.16; index 1 gets exactly the world speed. The clamp holds it between
        // 0 and the highest upgrade value.
        targetSpeedMultiplier =
            Clamp(worldSpeed + worldSpeed * f * static_cast<float>((siblingIndex - 1) * (2 * c - 1)), 0.0f,
                  maxValue);
        thisRegenerationTime = 3.0f;
    }
    if (upgrades) {
        Log::Raw(ELogLevel::Debug, "G_EWorld Speed is: " + Num(worldSpeed));
        Log::Raw(ELogLevel::Debug,
                 "G_EPlayer " + std::to_string(siblingIndex) + " Speed is: " + Num(targetSpeedMultiplier));
        Log::Raw(ELogLevel::Debug, "G_EPlayer " + std::to_string(siblingIndex) +
                                       " Revive Time is: " + Num(thisRegenerationTime));
    }

    // The base value is the level ObstacleBendRamp returns to once an obstacle's own setting has
    // been ramped out.
    thisBendMultiplier = bendMultiplier;
    if (jumpGameplay) PlayJumpVariant();
    decelerationSpeed = TuningOrDefault(keys::Deceleration, 100, 10.0f);
    crowlAnimationK = static_cast<float>(Preferences::GetInt(keys::CrowlSpeed, 0)) / 100.0f;
    lastPersPos = transform()->position();
    performedActions.reserve(kPerformedActionsCap);
    timerToSuperIdle = timeToSuperIdle;
    // NearMiss checks this number and gives no boost at level 1 or below.
    if (GameManager* gm = gameManager.Get()) levelInt = gm->level;
    if (PlayersParentScript* roster = playersParentScript.Get()) roster->UpdateSortedList();

    // A clone takes a path of its own and skips the renaming, the opening animation and the new
    // accessories.
    if (!isClone) {
        gameObject()->SetName(persName.empty() ? gameObject()->GetName() : persName);
        Animator* a = animator.Get();
        // With quick start the player plays "Aware" and the other runners are given no opening
        // clip.
        const bool quick = Preferences::GetInt(keys::QuickStart, 0) != 0;
        if (a) {
            if (!quick)
                a->Play(isPlayer ? "Waving" : "Arm Stretching");
            else if (isPlayer)
                a->Play("Aware");
        }
        // The player holds the claim to the finish stairs from the start; CheckFinishLine
        // withdraws it when a bot gets close to the line first.
        if (isPlayer) endGameB1 = true;
        for (Transform* holder : {headAccessory.Get(), waistAccessory.Get(), spineAccessory.Get(),
                                  chestAccessory.Get(), rightHandAccessory.Get(), leftHandAccessory.Get()})
            AddAccessories(holder);
        PrepareEffects();
        CollectFootprints();
    } else {
        SetUpClone();
    }
    awakeIsDone = true;
    // Scales the run clip with top speed so the steps match the ground covered: a maxSpeed of 12
    // gives 2.5, and 15 gives 3.125.
    animationRunSpeed = maxSpeed / 12.0f * 2.5f;
}

void PersScript::OnEnable() {
    // Taken again on every enabling, so the shared pointer names the leading player that was
    // enabled last.
    if (isPlayer && isLeadingCamera) playerPersScript = this;
}

// The first frame this runner ticks. The level controller holds the tick back until the track is
// assembled, so the runner joins the track here.
void PersScript::Start() {
    if (!awakeIsDone) ForcedAwake();
    GameManager* gm = gameManager.Get();
    // Without a game manager the race counts as a normal one, with stairs.
    stairsFinish = !(gm && gm->bossLevel);
    accelerationSpeed = TuningOrDefault(keys::Acceleration, 50, 10.0f);
    // A start distance from the override applies to the original player alone; other runners begin
    // on the part they already name.
    if (isPlayer && !isClone && LevelOverride::startDistance > 0.0f)
        SetTrackDistance(LevelOverride::startDistance);
    else
        AttachToTrack(thisTrackIndex);
    if (isPlayer && isLeadingCamera) playerPersScript = this;
    ColorFootprints();
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    // Side offsets are used only if the track lists at least two ramp starts.
    useOffset = track && track->startOffsetDistances.size() >= 2;
    // Read after the runner has been attached to the track, as Heading would otherwise take the
    // jump onto the path for a run and turn the carrier along it.
    previousPos = transform()->position();
    previousRot = carrier()->rotation();
}

void PersScript::StartGame(bool trueGameStart, float thisFinishDistance) {
    // Obstacles are counted from the start again, so GetNextObstacle below loads the first one.
    thisObstacleIndex = 0;
    GameManager* gm = gameManager.Get();
    if (trueGameStart) {
        // A boss race opens on the duel's framing; the camera takes up the chase gently.
        if (gm && gm->bossLevel) StartRoutine(CameraFollowRamp(defaultCameraPosLerp));
        moveCamera = true;
    }
    // The roster may have replaced the label since the body woke.
    if (Transform* c = transform()->parent()) {
        // The label known since waking has been following the head: its place now is no rest pose.
        if (Transform* found = c->Find("PlayerIndication"); found != playerIndication.Get()) {
            playerIndication = found;
            if (found) playerIndicationStartPos = found->localPosition();
        }
        if (Transform* marker = playerIndication.Get(); marker && switchIndicationOffOnPlay)
            marker->gameObject()->SetActive(false);
    }
    // Has to be filled before the obstacle lookup, which reads its lists through this handle.
    if (!cameraSetterManager) cameraSetterManager = CameraSetterManager::cameraSetterManager;
    if (CameraSetterManager* m = cameraSetterManager.Get(); m && !m->obstaclesScripts.empty())
        GetNextObstacle();

    // ReadInput reacts to the moment of pressing, so a press that began before the start would be
    // missed; it is taken up here instead.
    if (!PlayAsBot && gm && gm->gameStarted && (Input::GetMouseButton(0) || Input::GetKey(EKey::Space)))
        TouchDown();

    finishDistance = thisFinishDistance;
    // Seeded on a true start only, so calling StartGame again with trueGameStart false keeps the
    // bot's earlier draws.
    if (trueGameStart && PlayAsBot) bot.SeedFromRace();
    // Ticks run from here on; Finish and LoseInAdvance turn them off again.
    SetEnabled(true);
    SetRunnerBool(animator.Get(), "Stop Idle Change", false);
}

// Null for an index outside the list, which callers use to ask whether a next part exists, as
// NextTrack does with thisTrackIndex + 1.
SplineComputer* PersScript::TrackPath(int index) const {
    TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    if (!track || index < 0 || index >= static_cast<int>(track->splineComputers.size())) return nullptr;
    return track->splineComputers[static_cast<size_t>(index)].Get();
}

void PersScript::AttachToTrack(int index) {
    SplineComputer* path = TrackPath(index);
    // An index without a path leaves the follower and trackLength as they were.
    if (!path) return;
    if (!splineFollower) {
        // The follower sits on the carrier, not on the body, and one already there is reused, so
        // attaching again adds no second component.
        splineFollower = carrier()->gameObject()->GetComponent<SplineFollower>();
        if (!splineFollower) splineFollower = carrier()->gameObject()->AddComponent<SplineFollower>();
    }
    SplineFollower* f = splineFollower.Get();
    f->spline = path;
    f->offset = followerOffset;
    trackLength = path->CalculateLength();
    PlaceCarrierNow();
}

void PersScript::SetTrackDistance(float distance) {
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    if (!track) return;
    int index = 0;
    float before = 0.0f;
    // With lengths 30, 40 and 50, a distance of 75 passes two parts and lands 5 into the third,
    // while exactly 30 is the start of the second. The last part is not passed, so a distance past
    // the end of the track stays on it.
    while (index + 1 < static_cast<int>(track->lengths.size()) &&
           distance >= before + track->lengths[static_cast<size_t>(index)])
        before += track->lengths[static_cast<size_t>(index++)];
    thisTrackIndex = index;
    overallDistance = distance;
    thisDistance = distance - before;
    AttachToTrack(index);
    PassActionsBehind(distance);
}

// Moves the carrier within the same tick. Whatever changes thisDistance has to call this before
// other code reads the carrier's position.
void PersScript::PlaceCarrierNow() {
    if (SplineFollower* f = splineFollower.Get()) {
        f->SetDistance(thisDistance);
        f->FollowNow();
    }
}

// ---------------------------------------------------------------- ticks

void PersScript::Update() {
    // Repeated each frame, so the setter follows the leading player even when another body has
    // taken its place.
    if (isPlayer && isLeadingCamera && cameraSetterManager) cameraSetterManager->persScript = this;
    firstUpdate = false;
    PlannedCuts(Time::deltaTime());
    // Read ahead of the movement, so a press or release already counts in this frame.
    ReadInput();
    if (!PlayAsBot)
        bot.UpdateObstacles(*this);
    else if (jumpGameplay)
        bot.ProcessBotJumpLogic(*this);
    else
        bot.ProcessBotLogic(*this);
    UpdateInJump();
    Movements();
    InjuryTick(Time::deltaTime());
    if (!injuredB && animator) {
        // With a bend of 0.8, a multiplier of 0.7, the close factor at 1 and a near-miss factor of
        // 1.2, the animator gets 0.672. The near-miss volume is shaped by the same number, so it
        // reaches as far as the visible lean. An injured runner gets neither update.
        const float b = bendRatio * thisBendMultiplier * closeBendMultiplier * thisNearMissBendMult;
        animator->SetFloat("BendRatio", b);
        NearMissVolume(b, Time::deltaTime());
    }
    // Called after the movement, so the camera aims at this frame's position and not the last one.
    if (isLeadingCamera) LeadCamera();
    Jiggle(Time::deltaTime());
    VacuumBend(Time::deltaTime());
    // The rope's holds move with the runner before the hands reach for them in the animation.
    RopeLift(Time::deltaTime());
    if (ropedB) RopeHands();
}

// The extra pull works as an acceleration, independent of mass, and only while physics moves the
// carrier, as in a forward fall.
void PersScript::FixedUpdate() {
    if (Rigidbody* rb = parentRigidbody.Get(); rb && !rb->isKinematic && individualGravity != 0.0f)
        rb->AddForce(glm::vec3(0.0f, individualGravity, 0.0f), EForceMode::Acceleration);
    // Clears the pitch at each physics step. LateUpdate puts the lean back on for display, so it
    // does not pile up. An injured body keeps its rotation.
    if (!injuredB) transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// ---------------------------------------------------------------- event handlers

void PersScript::OnTriggerEnter(Collider& other) {
    JumpTriggerContact(other);
}

// Repeats the enter handling for as long as the contact lasts, so JumpTriggerContact must cope
// with the same collider many times in a row.
void PersScript::OnTriggerStay(Collider& other) {
    OnTriggerEnter(other);
}

// ---------------------------------------------------------------- frame work

void PersScript::ReadInput() {
    if (!isPlayer || PlayAsBot) return;
    GameManager* gm = gameManager.Get();
    if (!gm || !gm->gameStarted) return;
    // Mouse and space count as one input, so with both down, letting go of either one ends the
    // hold.
    if (Input::GetMouseButtonDown(0) || Input::GetKeyDown(EKey::Space)) {
        TriggerBotJump = false;
        if (GameObject* hint = holdTutorialGO.Get()) hint->SetActive(false);
        TouchDown();
    }
    // Checked after the press, so a press in this frame hides the hint and it is not shown again.
    // It appears only within the first 20 units.
    if (mayShowHoldTutorial && !mouseHolded && !levelFinishedB && overallDistance < 20.0f)
        if (GameObject* hint = holdTutorialGO.Get()) hint->SetActive(true);
    // Comes after the press test, so a tap that starts and ends in one frame is handled in the
    // right order.
    if (Input::GetMouseButtonUp(0) || Input::GetKeyUp(EKey::Space)) TouchUp();
}

void PersScript::Movements() {
    const float dt = Time::deltaTime();
    // The run up the stairs replaces all the work below, including the distance count and the
    // finish test.
    if (runOnFinishStairsB) {
        StairsRun(dt);
        return;
    }
    ScreamFace();

    // Past the line the runner keeps running as if held, whatever the player does.
    const bool held = mouseHolded || levelFinishedB;
    // With the fallback tuning of 5 up and 10 down, full speed is reached in 0.2 s and lost in 0.1
    // s.
    speedRatio = Clamp01(speedRatio + (held ? accelerationSpeed : -decelerationSpeed) * dt);
    if (held)
        BendWhileHeld(dt);
    else
        BendReleased(dt);
    if (!held && !levelFinishedB) SuperIdleTick(dt);
    // Obstacles are passed and their bend ramps moved on only while running; during braking these
    // values stay as they are.
    if (held) {
        ObstacleBendRamp();
        ObstacleProgression();
    }
    GyroboardWheels(dt);

    UpdateSpeed();
    // Set afresh every frame, so a stop lasts only as long as something below keeps clearing the
    // flag.
    trueRun = true;
    // A false result ends the frame's movement here, so the finish test, the change of part and
    // the heading are skipped too.
    if (!StateSpeeds(dt)) return;
    TrueRunGate();
    ClosedObstacleStop();
    // Reads trueRun, so it must follow the two calls above that can still change it.
    CloseBend(dt);
    PlatformsTick();
    NarrowRunTick();

    // Runs before the advance, which multiplies its step by the speed factor set here.
    if (trueRun) NearMissBoost(dt);
    // A runner past the line moves on even when trueRun is false, so it cannot be left standing
    // before its run-out ends.
    if (trueRun || levelFinishedB) {
        if (animator)
            animator->SetFloat(
                "RunSpeed", targetSpeedMultiplier * animationRunSpeed * nearMissAnimationMult * speedRatio);
        AdvanceAlongTrack(dt);
        if (PlayersParentScript* roster = playersParentScript.Get()) roster->UpdateProgressBar(*this);
    }

    FallForwardLanding();
    SwimRipple();
    CheckFinishLine();

    // The handle is tested again because CheckFinishLine may just have dropped the obstacle.
    if (thisObstacleScript && overallDistance > endScreamObstacleDistance) {
        if (!fakePers) SetFace(1);
        GetNextDistanceObstacle();
    }
    if (thisObstacleScript && overallDistance > noncutObstacleDistance + 2.0f) GetCutDistances();

    // At most one part is passed per frame; any distance still beyond the new part is dealt with
    // in the next frame.
    if (followSpline && trackLength > 0.0f && thisDistance >= trackLength) NextTrack();
    OffsetRamps();
    TrackActionsTick();
    // Follows the offset ramp because the heading comes from the body's world position, which that
    // ramp shifts sideways.
    Heading(dt);
    if (isPlayer) RaiseRunEvents();
}

// In front of an obstacle a runner bent over at full tilt screams; upright, or once the zone is
// behind it (the next obstacle's zone may be taken up before this one ends), it keeps its normal face.
void PersScript::ScreamFace() {
    if (injuredB) return;
    const bool inZone = thisObstacleScript && overallDistance >= startScreamObstacleDistance &&
                        overallDistance <= endScreamObstacleDistance;
    // Face 0 is the scream and 1 the normal one. Both conditions are needed, so a runner that
    // straightens inside the zone goes back to normal.
    SetFace(inZone && bendRatio > 0.5f ? 0 : 1);
}

void PersScript::SetFace(int id) {
    if (id == faceIndex) return;
    // Stored before a manager is looked for, so on a body without one the search is not repeated
    // each frame for the same face.
    faceIndex = id;
    FaceManager* face = faceManager.Get();
    if (!face && carrier()) {
        // A body's own face before one elsewhere under the carrier (a copy's original lies there too).
        face = gameObject()->GetComponent<FaceManager>();
        if (!face) face = carrier()->gameObject()->GetComponentInChildren<FaceManager>();
        faceManager = face;
    }
    if (face) face->SetFace(id);
}

void PersScript::UpdateSpeed() {
    const float c = Clamp01(speedCurve.Evaluate(speedRatio));
    // Sliding and landing leave the speed to SlideBugFix, so the curve is not applied.
    if (slideB || landB) {
        SlideBugFix();
        return;
    }
    const bool held = mouseHolded || levelFinishedB;
    if (held) {
        // Blends from the minimum to the target: with a minimum of 2, a target of 12 times 1.1 and
        // c at 0.5, the speed is 7.6.
        const float v = thisMinSpeed + c * (targetSpeed * targetSpeedMultiplier - thisMinSpeed);
        // thisMinSpeed may be negative, which delays the start. From -6 towards 12, c at 0.25
        // gives -1.5 and so a standstill, and c at 0.5 gives 3.
        thisSpeed = v < 0.0f ? 0.0f : v;
        // The special minimum is used up once the runner gets going, and the normal one applies
        // from the next frame.
        if (v > 0.0f) thisMinSpeed = minSpeed;
    } else {
        // Braking leaves out the minimum, so the speed can fall all the way to 0 with the curve.
        thisSpeed = targetSpeed * c;
    }
}

void PersScript::AdvanceAlongTrack(float dt) {
    const float nearMissFactor = nearMissSpeedMult;
    // Off the path the carrier goes straight ahead and neither distance changes. CheckFinishLine
    // switches to this for the approach to the stairs.
    if (!followSpline) {
        carrier()->Translate(carrier()->forward() * (dt * nearMissFactor * thisSpeed));
        return;
    }
    float step = dt * nearMissFactor * thisSpeed;
    // While crawling, thisSpeed is the distance for this frame and not a rate, so neither the
    // frame time nor the boost scales it. The cap of 0.3 limits a jump within a single frame.
    if (crowlB && !jumpOverB) step = thisSpeed < 0.0f ? 0.0f : std::min(thisSpeed, kCrawlStepCap);
    thisDistance += step;
    overallDistance += step;
    // Compared after the distance has grown, so the haptic comes in the frame in which the line is
    // passed.
    if (isPlayer && !hapticByStep && overallDistance > nextLineDistance) StepHaptic();
    PlaceCarrierNow();
}

void PersScript::ObstacleProgression() {
    CameraSetterManager* m = cameraSetterManager.Get();
    if (!m || !thisObstacleScript) return;
    // One obstacle is passed per call. The end distance includes the obstacle's own offset, so one
    // at 100 with an offset of 3 stays current until 103 is passed.
    if (overallDistance > endObstacleDistance) {
        ++thisObstacleIndex;
        if (thisObstacleIndex < static_cast<int>(m->obstaclesScripts.size())) GetNextObstacle();
    }
}

void PersScript::CheckFinishLine() {
    PersScript* player = playerPersScript.Get();
    GameManager* gm = gameManager.Get();
    // This block runs until the line is crossed and then once more on the crossing itself; later
    // calls go on to the run-out below.
    if (!levelFinishedB) {
        // With the line at 300, a bot past 280 takes the stairs away from a player that has not
        // yet finished.
        if (PlayAsBot && player && overallDistance > finishDistance - kBotStairsClaim)
            player->endGameB1 = false;
        if (overallDistance <= finishDistance) return;
        if (PlayAsBot && player) {
            player->canComeFirst = false;
            // Put off to the end of the frame, so a player who crosses the line in this same frame
            // is already marked as finished, and LoseInAdvance then leaves it alone.
            StartRoutine(LoseInAdvanceAtEndOfFrame());
        }
        // The gems go to a player no bot has beaten to the line, and not in a boss race.
        if (isPlayer && canComeFirst && gm && !gm->bossLevel) gm->SaveGems(10);
        Regenerate();
        finishedB = levelFinishedB = true;
        if (PlayersParentScript* roster = playersParentScript.Get()) roster->atLeastOnePersFinished = true;
        // Without an obstacle, the scream, cut and bend checks in Movements stop for the rest of
        // the run.
        thisObstacleScript.Reset();
        if (isPlayer) {
            if (endGameB1 && stairsFinish) {
                // The claim becomes final here, so a bot that clears endGameB1 later no longer
                // changes the ending.
                endGameB2 = true;
                followSpline = false;
                transform()->Translate(glm::vec3(0.0f, 0.5f, 0.0f));
                // The point lies 12.5 units straight ahead of the carrier, which leaves the path
                // and heads for it.
                finishTargetPos = carrier()->position() + kStairsApproach * carrier()->forward();
                if (CameraScript* cam = cameraScript.Get()) cam->SwitchOnBotsMiniCamera();
            } else if (CameraScript* cam = cameraScript.Get()) {
                cam->StartFinalCameraMove();
            }
        }
        SetRunnerBool(animator.Get(), "RunB", true);
        SetFace(1);
        followerOffset.y += 0.4f;
        if (SplineFollower* f = splineFollower.Get()) f->offset = followerOffset;
        return;
    }
    // Cleared as soon as the run-out ends, so the finish or the stairs are started just once.
    if (!finishedB) return;
    if (!endGameB2) {
        // A path that ends before the run-out does would leave the runner standing short of it.
        const bool pathEnded = followSpline && trackLength > 0.0f && thisDistance >= trackLength &&
                               !TrackPath(thisTrackIndex + 1);
        // With the line at 300, a runner staying on the path reports its finish once past 308, or
        // earlier if the path runs out.
        if (overallDistance > finishDistance + kFinishRunOut || pathEnded) {
            finishedB = false;
            lockPersRotation = false;
            Finish(true, true);
        }
    } else if (stairsFinish) {
        // A negative dot product means the point now lies behind the carrier. After 13 units
        // towards a point 12.5 ahead it is -0.5, and a sideways miss does not matter.
        if (glm::dot(finishTargetPos - carrier()->position(), carrier()->forward()) < 0.0f) {
            finishedB = false;
            StartFinishStairsRun();
        }
    }
}

void PersScript::SuperIdleTick(float dt) {
    timerToSuperIdle -= dt;
    // The timer goes on falling while a state below blocks the idle, so the idle starts as soon as
    // that state ends.
    if (timerToSuperIdle > 0.0f || superIdleB) return;
    if (ropedB || swimB || injuredB || vacuumBendB || monkeyBarsB) return;
    RandomIdle();
    superIdleB = true;
    SetRunnerBool(animator.Get(), "SuperIdle", true);
}

void PersScript::RandomIdle() {
    Animator* a = animator.Get();
    // An idle already marked in the animator is left to play, so repeated calls do not restart it.
    if ((a && a->GetBool("SuperIdle")) || vacuumBendB) return;
    superIdleB = true;
    static constexpr std::string_view kIdles[] = {"idle1", "idle2", "idle3", "idle4", "idle5"};
    // The upper bound is excluded, so the pick fits the five names. Drawing from the decoration
    // stream leaves the race stream's draws untouched.
    const int pick = GameSeeds::decoration.Range(0, 5);
    SetRunnerTrigger(a, kIdles[pick]);
}

void PersScript::LeadCamera() {
    CameraScript* cam = cameraScript.Get();
    if (!cam) return;
    // Scaled with the runner's speed multiplier, so the camera of a faster runner keeps up.
    const float r = thisCameraPosLerp * targetSpeedMultiplier;
    // Until StartGame lets the camera move, it holds the last stored position and the runner can
    // move without it.
    if (!moveCamera) {
        cam->SetPosition(lastPersPos, r);
        return;
    }
    lastPersPos = transform()->position();
    cam->SetPosition(lastPersPos, r);
    if (!slideB && !swimB && !lockPersRotation) {
        const glm::vec3 f = carrier()->forward();
        // The height is taken out of the direction, so slopes do not tilt the camera.
        cam->SetForward(LookRotation(SafeNormalize(glm::vec3(f.x, 0.0f, f.z))));
    }
}

// ---------------------------------------------------------------- operations

void PersScript::TouchDown() {
    if (jumpGameplay) {
        JumpTouchDown();
        return;
    }
    // A second press during a hold is ignored, which keeps the triggers below from firing twice.
    if (levelFinishedB || mouseHolded) return;
    Animator* a = animator.Get();
    mouseHolded = true;
    if (superIdleB && a) a->Play("Idle");
    // The first haptic line lies one full interval after the press, wherever the last one was.
    nextLineDistance = overallDistance + hapticLineDistance;
    SetRunnerTrigger(a, "Run");
    SetRunnerBool(a, "RunB", true);
    SetRunnerBool(a, "SuperIdle", false);
    SetRunnerBool(a, "idle", false);
    superIdleB = false;
    // Only the player's misses count; a bot's volume would only toggle with its every stop.
    if (!injuredB && isPlayer) SwitchNearMissOn();
    unstretchRatio = 0.0f;
    if (injuredB && !crowlB && monkeyBarsB) readMonkeyBarMoveB = true;
}

void PersScript::TouchUp() {
    if (jumpGameplay || !mouseHolded || levelFinishedB) return;
    Animator* a = animator.Get();
    mouseHolded = false;
    RandomIdle();
    // A roped runner that is hurt keeps its animator parameters, so letting go does not move it
    // into the idle.
    if (!(ropedB && injuredB)) {
        SetRunnerTrigger(a, "Idle");
        SetRunnerBool(a, "RunB", false);
        SetRunnerBool(a, "idle", true);
    }
    readMonkeyBarMoveB = false;
    // Both values feed BendReleased: progress starts again at 0 and the bend is scaled from what
    // it is now. The lean therefore eases out from its present size.
    stopBendRatio = 0.0f;
    lastBandRatio = bendRatio;
    timerToSuperIdle = timeToSuperIdle;
    // RandomIdle above has just set this flag. Left on, it would make SuperIdleTick return each
    // time and the long idle would not come.
    superIdleB = false;
    SetRunnerBool(a, "SuperIdle", false);
    if (const Transform* hips = spineBones[0].Get())
        thisDizzyBoneZ = lastDizzyBoneZ = hips->localPosition().z + 0.9f;
}

Routine PersScript::TouchDownDelayed(float delay) {
    co_await WaitForSecondsRealtime(delay);
    // The runner's state is tested when the wait is over, so a press made in the meantime turns
    // this into a no-op.
    TouchDown();
}

Routine PersScript::TouchUpDelayed(float delay) {
    co_await WaitForSecondsRealtime(delay);
    TouchUp();
}

void PersScript::SetNewSpeed(float newSpeedMultiplier, bool /*triggerSpeedPS*/) {
    // Only the multiplier changes here; the running speed picks it up at the next UpdateSpeed.
    targetSpeedMultiplier = newSpeedMultiplier;
    Log::Raw(ELogLevel::Debug,
             "G_EPlayer " + std::to_string(siblingIndex) + " Speed is: " + Num(newSpeedMultiplier));
}

void PersScript::SetNewReviveTime(float newRegenerationTime, bool /*triggerHealPS*/) {
    thisRegenerationTime = newRegenerationTime;
    Log::Raw(ELogLevel::Debug,
             "G_EPlayer " + std::to_string(siblingIndex) + " Revive Time is: " + Num(newRegenerationTime));
}

void PersScript::RecalculateTargetSpeedMult() {
    if (!PlayAsBot) return;
    UpgradeManager* upgrades = UpgradeManager::upgradeManager.Get();
    const float w = upgrades ? upgrades->thisWorldSpeed : 1.0f;
    // Unlike the first draw in ForcedAwake, this one lies 5 to 10 percent below the world speed
    // for each bot: a world speed of 1 and f at 0.08 give 0.92.
    const float f = GameSeeds::race.Range(0.05f, 0.1f);
    targetSpeedMultiplier = Clamp(w * (1.0f - f), 0.0f, upgrades ? upgrades->maxSpeedValue : 2.0f);
    Log::Raw(ELogLevel::Debug, "Recalculation G_EWorld Speed is: " + Num(w));
    Log::Raw(ELogLevel::Debug, "Recalculation G_EPlayer " + std::to_string(siblingIndex) +
                                   " Speed is: " + Num(targetSpeedMultiplier));
    Log::Raw(ELogLevel::Debug, "Recalculation G_EPlayer " + std::to_string(siblingIndex) +
                                   " Revive Time is: " + Num(thisRegenerationTime));
}

// Loads the obstacle at thisObstacleIndex without moving the index, so the caller sets it first.
// Past the last obstacle nothing changes and the earlier one stays current.
void PersScript::GetNextObstacle() {
    CameraSetterManager* m = cameraSetterManager.Get();
    if (!m || thisObstacleIndex < 0 || thisObstacleIndex >= static_cast<int>(m->obstaclesScripts.size()))
        return;
    const size_t i = static_cast<size_t>(thisObstacleIndex);
    thisObstacleScript = m->obstaclesScripts[i];
    // Scripts and distances are parallel lists, so the same index must mean the same obstacle in
    // both.
    const float d = m->obstaclesDistances[i];
    trueObstacleDistance = d;
    ObstacleScript* o = thisObstacleScript.Get();
    if (!o) return;
    endObstacleDistance = d + o->endOffset;
    // Left alone by an obstacle without bend settings, so ObstacleBendRamp can still unwind from
    // the last one that had them.
    if (o->changeBendSettings && !jumpGameplay) bendChangerDistance = d;
    // A closeDistance of 0 means not set and is read as 0.7: an obstacle at 100 then closes at
    // 99.3.
    closeObstacleDistance = d - (o->closeDistance != 0.0f ? o->closeDistance : 0.7f);
    // These three work from trueObstacleDistance, and the first two also from the script, so both
    // must be set by now.
    GetNextDistanceObstacle();
    GetCutDistances();
    CalculateSafeZones();
}

void PersScript::RecalculateNextObstacle() {
    CameraSetterManager* m = cameraSetterManager.Get();
    if (!m) return;
    int count = 0;
    for (float d : m->obstaclesDistances) {
        // Stops at the first obstacle not yet passed, which relies on ascending distances. With
        // 10, 30 and 50 and a runner at 35, the count is 2 and the third obstacle comes next. One
        // at exactly the runner's distance counts as ahead.
        if (!(overallDistance > d)) break;
        ++count;
    }
    thisObstacleIndex = count;
    GetNextObstacle();
}

void PersScript::GetNextDistanceObstacle() {
    ObstacleScript* o = thisObstacleScript.Get();
    if (!o) return;
    // An obstacle at 100 with offsets of 6 and 1 gives a scream zone from 94 to 101.
    startScreamObstacleDistance = trueObstacleDistance - o->screamStartOffset;
    endScreamObstacleDistance = trueObstacleDistance + o->screamEndOffset;
}

void PersScript::GetCutDistances() {
    ObstacleScript* o = thisObstacleScript.Get();
    if (!o) return;
    const float d = trueObstacleDistance;
    // Both distances must be given; if either is 0, the defaults of 0.1 and 2.0 behind the
    // obstacle replace the pair.
    if (o->cutDistance != 0.0f && o->nonCutDistance != 0.0f) {
        cutObstacleDistance = d + o->cutDistance;
        noncutObstacleDistance = d + o->nonCutDistance;
    } else {
        cutObstacleDistance = d + 0.1f;
        noncutObstacleDistance = d + 2.0f;
    }
    // Side lanes meet a slanted blade a little later.
    if (o->sideCutCorrector != 0.0f && PlayAsBot &&
        (bot.botType == EBotType::Left || bot.botType == EBotType::Right)) {
        // Both ends shift by the same amount, so the stretch keeps its length and only starts
        // later.
        cutObstacleDistance += o->sideCutCorrector;
        noncutObstacleDistance += o->sideCutCorrector;
    }
}

void PersScript::CalculateSafeZones() {
    minusSafeZone = trueObstacleDistance - 0.15f;
    plusSafeZone = trueObstacleDistance + 0.15f;
}

void PersScript::SetNewOverallDistanceImmediately(float newOverallDistance) {
    // The mirror of SetNewThisDistanceImmediately: it needs the old overallDistance, so it comes
    // before that is replaced.
    thisDistance += newOverallDistance - overallDistance;
    overallDistance = newOverallDistance;
    PlaceCarrierNow();
}

void PersScript::ChangeDistanceImmediately(float distanceDelta, bool forceInjured) {
    // An injured runner is left where it is unless the caller insists.
    if (injuredB && !forceInjured) return;
    // A positive delta moves the runner back: 2 takes an overall distance of 50 to 48.
    thisDistance -= distanceDelta;
    overallDistance -= distanceDelta;
    PlaceCarrierNow();
}

void PersScript::Finish(bool moveCameraOnFinish, bool triggerAnimation) {
    GameManager* gm = gameManager.Get();
    if (gm && isPlayer) {
        // Handed over before the manager's Finish call below, so the counts are already in place
        // when it runs.
        gm->slicesCount = slicesCount;
        gm->kicksCount = kicksCount;
    }
    // Ends a running boost here, since NearMissBoost gets no more ticks once the runner is
    // disabled.
    StopNearMiss();
    if (gm) gm->Finish(*this, moveCameraOnFinish, triggerAnimation, addedGemCount);
    SetFace(1);
    SetEnabled(false);
    TouchUp();
    if (Animator* a = animator.Get()) a->SetInteger("DanceIndex", GameSeeds::decoration.Range(1, 6));
}

Routine PersScript::CameraFollowRamp(float target) {
    // The runner may be gone by the time a wait ends, so it is looked up through the handle each
    // time and the routine stops if it no longer exists.
    const Handle<PersScript> self(this);
    constexpr float kRampTime = 1.0f;
    for (float t = 0.0f; t < kRampTime;) {
        PersScript* r = self.Get();
        if (!r) co_return;
        // Climbs from 0 over one second: for a target of 0.1 it is 0.025 after a quarter of a
        // second. The target came in by value, so overwriting the field does not disturb it.
        r->defaultCameraPosLerp = target * (t / kRampTime);
        co_await NextFrame();
        t += Time::deltaTime();
    }
    // The loop ends before writing the full value, so it is set exactly here.
    if (PersScript* r = self.Get()) r->defaultCameraPosLerp = target;
}

Routine PersScript::LoseInAdvanceAtEndOfFrame() {
    co_await WaitForEndOfFrame();
    if (PersScript* player = playerPersScript.Get()) player->LoseInAdvance();
}

void PersScript::LoseInAdvance() {
    GameManager* gm = gameManager.Get();
    // A race already lost, or a player already over the line, is not turned into a loss.
    if ((gm && gm->lose) || levelFinishedB) return;
    if (gm) gm->Lose();
    // Done before the ticks are turned off, as nothing would end the boost afterwards.
    StopNearMiss();
    SetEnabled(false);
    thisRegenerationTimer = 100.0f;
    transform()->SetLocalPosition(glm::vec3(0.0f, 0.2f, 0.0f));
    if (CameraSetterManager* m = cameraSetterManager.Get()) m->StopObstacles();
    SetFace(1);
    Log::Info("Runner", "Early Stop");
    Regenerate();
    losedInAdvance = true;
    if (CameraScript* cam = cameraScript.Get()) {
        cam->StartFinalCameraMove();
        cam->SetNearClipPlane(2.0f);
    }
    // Tested after Regenerate, so the runner's state at this point decides whether the losing
    // animation plays.
    if (!injuredB) SetRunnerTrigger(animator.Get(), "Lose");
    mayShowHoldTutorial = false;
}

}  // namespace holdrun
