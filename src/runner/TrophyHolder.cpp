/*
 * Carries the trophy from the podium to a point above the hands, then starts the elevator and pays
 * the final gems. PickUpTrophy supplies the trophy and restarts the timer; from then on Update
 * turns elapsed time into snapRatio, and LateUpdate uses that ratio to move the cup and stretch
 * the arms. StartElevator comes later and relies on the trophy handle that PickUpTrophy stored.
 * The trophy, lift and podium parts come from the shared StairsScript, so its staircase must be
 * built first.
 */
#include "runner/TrophyHolder.h"

#include <cmath>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Methods.h"
#include "platform/core/Time.h"
#include "platform/data/Preferences.h"
#include "platform/data/SavedCount.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "play/GameManager.h"
#include "play/SavedKeys.h"
#include "runner/FindInTree.h"
#include "runner/PersScript.h"
#include "runner/StairsScript.h"

namespace holdrun {

void TrophyHolder::DescribeFields(FieldVisitor& v) {
    v.Setting("trophySnapTime", trophySnapTime);
    v.Setting("armTargetScale", armTargetScale);
    v.Reference("trophyTr", trophyTr);
    v.Reference("leftArmTr", leftArmTr);
    v.Reference("rightArmTr", rightArmTr);
    v.Reference("leftHandTr", leftHandTr);
    v.Reference("rightHandTr", rightHandTr);
    v.State("trophySnapTimer", trophySnapTimer);
    v.State("snapRatio", snapRatio);
    v.State("spinStoppedB", spinStoppedB);
    v.State("elevatorStartedB", elevatorStartedB);
}

void TrophyHolder::DescribeMethods(MethodVisitor& m) {
    m.Method<&TrophyHolder::PickUpTrophy>("PickUpTrophy");
    m.Method<&TrophyHolder::StartElevator>("StartElevator");
}

// ---------------------------------------------------------------- set-up

void TrophyHolder::Awake() {
    Transform* body = transform();
    // Searches the body only for handles that are still empty, so ones already set are kept.
    if (!leftArmTr) leftArmTr = FindInTree(body, "upper_arm.L");
    if (!rightArmTr) rightArmTr = FindInTree(body, "upper_arm.R");
    if (!leftHandTr) leftHandTr = FindInTree(body, "hand.L");
    if (!rightHandTr) rightHandTr = FindInTree(body, "hand.R");
}

// ---------------------------------------------------------------- ticks

void TrophyHolder::Update() {
    if (trophySnapTimer >= trophySnapTime) return;
    trophySnapTimer += Time::deltaTime();
    // With the default 0.6 s, 0.3 s elapsed gives 0.5; the clamp keeps a long last frame at 1.
    snapRatio = trophySnapTime > 0.0f ? Clamp01(trophySnapTimer / trophySnapTime) : 1.0f;
}

void TrophyHolder::LateUpdate() {
    Transform* trophy = trophyTr.Get();
    if (!trophy) return;
    if (leftHandTr && rightHandTr) {
        const glm::vec3 grip = (leftHandTr->position() + rightHandTr->position()) * 0.5f +
                               glm::vec3(0.0f, kTrophyAboveHands, 0.0f);
        // Starts from where the trophy is now, not from where it was picked up, so it closes in
        // faster than the ratio alone suggests: at 0.5 it covers half of the remaining distance in
        // that frame, and at 1 it sits exactly on the grip point.
        trophy->SetPosition(Lerp(trophy->position(), grip, snapRatio));
    }
    const glm::vec3 arm(Lerp(1.0f, armTargetScale, snapRatio));
    if (Transform* l = leftArmTr.Get()) l->SetLocalScale(arm);
    if (Transform* r = rightArmTr.Get()) r->SetLocalScale(arm);
    // The cup keeps turning until it faces front, then holds still.
    if (spinStoppedB) return;
    const float yaw = EulerAngles(trophy->localRotation()).y;
    // The remainder maps yaw to -180..180, so 358 becomes -2 and counts as 2 degrees from front,
    // within the limit of 3.
    const float fromFront = std::fabs(std::remainder(yaw, 360.0f));
    if (fromFront > kFacingFrontDegrees) return;
    spinStoppedB = true;
    // Stopped before the rotation is set, or the clip could turn the cup away again.
    if (auto* spin = trophy->gameObject()->GetComponent<ClipPlayer>()) spin->SetEnabled(false);
    trophy->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// ---------------------------------------------------------------- event handlers

void TrophyHolder::PickUpTrophy() {
    SetEnabled(true);
    if (const StairsScript* stairs = StairsScript::stairsScript.Get()) trophyTr = stairs->trophyTr;
    trophySnapTimer = 0.0f;
    snapRatio = 0.0f;
}

void TrophyHolder::StartElevator() {
    // It pays and saves gems: a second call would pay them twice.
    if (elevatorStartedB) return;
    elevatorStartedB = true;
    auto* runner = gameObject()->GetComponent<PersScript>();
    StairsScript* stairs = StairsScript::stairsScript.Get();
    Transform* carrier = runner ? runner->carrier() : nullptr;
    if (stairs) {
        if (Transform* lift = stairs->elevator.Get()) {
            // Attached before the lift's clip plays, so the runner is carried from the start of
            // the movement.
            if (carrier) carrier->SetParent(lift, true);
            if (auto* clips = lift->gameObject()->GetComponent<ClipPlayer>()) clips->Play();
        }
        if (Transform* podium = stairs->PodiumChild("Podium"))
            if (auto* floor = podium->gameObject()->GetComponent<MeshCollider>()) floor->SetEnabled(true);
        if (Transform* rain = stairs->PodiumChild("GemRainGenerator")) rain->gameObject()->SetActive(true);
    }
    GameManager* gm = runner ? runner->gameManager.Get() : nullptr;
    if (gm) {
        // Counts towards the level's earnings; the stored total below is raised separately, even
        // without a game manager.
        gm->earnedGemCount = SavedCount::Add(gm->earnedGemCount, kElevatorGems);
        gm->PickUp50Gems();
    }
    // The level's own gravity: the rain falls fast. The next scene load restores the default.
    Physics::SetGravity({0.0f, -kElevatorGravity, 0.0f});
    if (Transform* trophy = trophyTr.Get()) trophy->SetParent(transform(), true);
    Preferences::SetInt(keys::GemsCount,
                        SavedCount::Add(SavedCount::Read(keys::GemsCount, 0), kElevatorGems));
    if (runner) {
        runner->addedGemCount = kAddedGemsAtTheEnd;
        runner->Finish(false, false);
    }
}

}  // namespace holdrun
