// The player's finish run after the line: up the staircase taking a gem from every step, on to
// the podium, and the trophy.
#include "camera/CameraScript.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SplineComputer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/ParticleSystem.h"
#include "play/GameManager.h"
#include "runner/FindInTree.h"
#include "runner/PersScript.h"
#include "runner/StairsScript.h"
#include "services/HapticManager.h"

namespace holdrun {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kRayAbove = 5.0f;
constexpr float kRayAhead = 1.5f;
constexpr float kRayLength = 10.0f;
constexpr float kGemFlySpeed = 25.0f;
constexpr float kGemEndScale = 0.3f;
constexpr float kGemShrinkSpeed = 5.0f;
constexpr float kGemCaughtDistance = 1.0f;
constexpr float kLegSwitchDistance = 4.0f;
constexpr float kArrivedSquared = 1e-10f;
constexpr float kBodyLift = 0.5f;
constexpr float kStopAboveStep = 0.65f;
constexpr float kStopIntoStep = 0.45f;

}  // namespace

void PersScript::StartFinishStairsRun() {
    finishedB = false;
    StopNearMiss();
    StairsScript* stairs = StairsScript::stairsScript.Get();
    if (!stairs || !stairs->thisTrophyPanel) {
        // Nowhere to climb: the run ends where it stands, as a finish without stairs would.
        Log::Once(ELogLevel::Warning, "stairs:missing", "Runner",
                  "the level has no finish staircase; the player finishes at the foot of the run");
        SwitchOffBotsMiniCamera(false);
        lockPersRotation = false;
        Finish(true, true);
        return;
    }
    stairs->SetTargetPos(*this);
    gemsToSnap.reserve(static_cast<size_t>(stairs->stepsCount));
    if (!gemTargetTr) gemTargetTr = FindInTree(transform(), "spine.002");
    if (Animator* a = animator.Get()) {
        a->SetTrigger("StairsRun");
        a->SetBool("Stairs", true);
    }
    if (GameManager* gm = gameManager.Get()) gm->StairRunStarted(*this);
    lockPersRotation = false;
    if (SplineFollower* f = splineFollower.Get()) f->SetEnabled(false);
    runOnFinishStairsB = true;
    mayStopStairRun = true;
}

void PersScript::StairsRun(float dt) {
    Transform* c = carrier();
    c->SetPosition(MoveTowards(c->position(), stairsRunTargetPos, finishStairsSpeed * dt));

    // The step just ahead of the feet gives its gem, once: its collider goes off when it is hit.
    const Transform* body = transform();
    RaycastHit hit;
    if (Physics::Raycast(body->position() + body->up() * kRayAbove + body->forward() * kRayAhead, -body->up(),
                         hit, kRayLength, Layers::Mask({Layers::kSteps}))) {
        if (gemsCollectedOnStairs < kMaxSavedStairsGems) {
            if (GameManager* gm = gameManager.Get()) gm->PickUpGem(true);
            ++gemsCollectedOnStairs;
        }
        Transform* step = hit.collider->transform();
        lastStep = step;
        hit.collider->SetEnabled(false);
        if (step->childCount() > 0) gemsToSnap.emplace_back(step->GetChild(0));
        ++addedGemCount;
    }
    SnapGems(dt);

    if (glm::distance(c->position(), stairsRunTargetPos) >= kLegSwitchDistance) return;
    if (mayStopStairRun) {
        // Near the top: on to the podium, and nothing can stop the run any more.
        SwitchOffBotsMiniCamera(false);
        if (CameraScript* cam = cameraScript.Get()) cam->StartTrophyCameraMove();
        lastPersPos = stairsRunTargetPos;
        if (const StairsScript* stairs = StairsScript::stairsScript.Get()) {
            stairsRunTargetPos = stairs->podiumRunTargetPos;
            if (Transform* glow = stairs->trophyGlow.Get()) glow->gameObject()->SetActive(false);
            if (Transform* dust = stairs->PodiumChild("MagicDust"))
                if (auto* ps = dust->gameObject()->GetComponent<ParticleSystem>()) ps->Stop();
        }
        mayStopStairRun = false;
    } else if (glm::dot(c->position() - stairsRunTargetPos, c->position() - stairsRunTargetPos) <
               kArrivedSquared) {
        ReachPodium();
    }
}

void PersScript::SnapGems(float dt) {
    const Transform* bone = gemTargetTr.Get();
    const glm::vec3 target = bone ? bone->position() : transform()->position();
    for (size_t i = 0; i < gemsToSnap.size();) {
        Transform* gem = gemsToSnap[i].Get();
        if (gem) {
            gem->SetPosition(MoveTowards(gem->position(), target, kGemFlySpeed * dt));
            gem->SetLocalScale(MoveTowards(gem->localScale(), glm::vec3(kGemEndScale), kGemShrinkSpeed * dt));
            if (glm::distance(gem->position(), target) >= kGemCaughtDistance) {
                ++i;
                continue;
            }
            gem->gameObject()->SetActive(false);
            if (AudioSource* sound = gemAS.Get()) sound->Play();
            HapticManager::LightHapticImpact();
        }
        gemsToSnap.erase(gemsToSnap.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The runner stops on the podium and the trophy state takes over; its events end the race.
void PersScript::ReachPodium() {
    for (const Handle<Transform>& gem : gemsToSnap)
        if (Transform* g = gem.Get()) g->gameObject()->SetActive(false);
    gemsToSnap.clear();
    SetEnabled(false);
    transform()->Translate(-kUp * kBodyLift);
    if (Animator* a = animator.Get()) a->SetTrigger("Pick Up Trophy");
    moveCamera = false;
}

void PersScript::StopFinishStairsRun() {
    if (runOnFinishStairsB && mayStopStairRun) {
        runOnFinishStairsB = false;
        if (Animator* a = animator.Get()) a->SetBool("Stairs", false);
        for (const Handle<Transform>& gem : gemsToSnap)
            if (Transform* g = gem.Get()) g->gameObject()->SetActive(false);
        gemsToSnap.clear();
        // Before the first step is hit there is no last step: the runner stops at the foot.
        const StairsScript* stairs = StairsScript::stairsScript.Get();
        Transform* step = lastStep ? lastStep.Get() : (stairs ? stairs->FirstStep() : nullptr);
        if (step) {
            if (step->childCount() > 0) step->GetChild(0)->gameObject()->SetActive(false);
            Transform* c = carrier();
            c->SetPosition(step->position() + kUp * kStopAboveStep + c->forward() * kStopIntoStep);
        }
        SwitchOffBotsMiniCamera(true);
        Finish(false, true);
    }
    mayStopStairRun = false;
}

// The director owns the routine: this runner's tick stops before the delay is over.
void PersScript::SwitchOffBotsMiniCamera(bool showTextAnimation) {
    if (CameraScript* cam = cameraScript.Get())
        cam->StartRoutine(cam->SwitchOffBotsMiniCameraDelay(showTextAnimation));
}

}  // namespace holdrun
