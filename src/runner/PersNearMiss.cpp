// The near-miss boost: a short burst of speed, lean, run rate and camera rate after the player
// slips past a dangerous part at the last moment or runs over a booster.
#include <cmath>

#include "effects/EmojisManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/ParticleSystem.h"
#include "play/GameManager.h"
#include "runner/NearMissScript.h"
#include "runner/PersScript.h"
#include "runner/Shoes.h"

namespace holdrun {
namespace {

constexpr float kNearMissDelay = 0.1f;
constexpr float kHideVolumeBelow = 0.15f;
constexpr float kVolumeReshapeStep = 0.01f;  // smaller changes of the lean keep the volume's shape

}  // namespace

void PersScript::DescribeNearMiss(FieldVisitor& v) {
    v.Reference("nearMiss_Box", nearMiss_Box);
    v.State("nearMissBustB", nearMissBustB);
    v.State("nearMissBustTimer", nearMissBustTimer);
    v.Setting("nearMissBustTime", nearMissBustTime);
    v.Setting("nearMissBustMaxSpeedMult", nearMissBustMaxSpeedMult);
    v.Setting("nearMissBustAnimationSpeedMult", nearMissBustAnimationSpeedMult);
    v.Setting("maxNearMissBendMult", maxNearMissBendMult);
    v.State("nearMissBendRatio", nearMissBendRatio);
    v.Setting("unbendNearMissLerp", unbendNearMissLerp);
    v.Setting("unbendBoxSize", unbendBoxSize);
    v.Setting("bendBoxSize", bendBoxSize);
    v.Setting("unbendBoxPos", unbendBoxPos);
    v.Setting("bendBoxPos", bendBoxPos);
    v.Reference("leftLegFire", leftLegFire);
    v.Reference("rightLegFire", rightLegFire);
    v.Setting("nearMissCameraPosLerp", nearMissCameraPosLerp);
    v.State("nearMissSpeedMult", nearMissSpeedMult);
    v.State("nearMissAnimationMult", nearMissAnimationMult);
    v.State("appliedNearMissBendRatio", appliedNearMissBendRatio);
}

void PersScript::NearMiss() {
    NearMiss(true);
}

void PersScript::NearMiss(bool showUI) {
    if (!isPlayer || jumpGameplay || levelInt <= 1) return;
    EmojisManager::ObstacleMissed.Invoke(this);
    StartRoutine(NearMissDelayed(showUI));
}

// A runner hit in the moment after the miss gets nothing.
Routine PersScript::NearMissDelayed(bool showUI) {
    co_await WaitForSeconds(kNearMissDelay);
    if (injuredB) co_return;
    nearMissBustB = true;
    nearMissBustTimer = 0.0f;
    LegFiresFollowShoes();
    for (ParticleSystem* fire : {leftLegFire.Get(), rightLegFire.Get()})
        if (fire) fire->Play();
    if (showUI && isPlayer)
        if (GameManager* gm = gameManager.Get()) gm->NearMissOn();
}

void PersScript::StopNearMiss() {
    nearMissBustB = false;
    nearMissSpeedMult = nearMissAnimationMult = thisNearMissBendMult = 1.0f;
    thisCameraPosLerp = defaultCameraPosLerp;
    for (ParticleSystem* fire : {leftLegFire.Get(), rightLegFire.Get()})
        if (fire) fire->Stop();
}

void PersScript::SwitchNearMissOn() {
    if (NearMissScript* box = nearMiss_Box.Get()) box->SwitchOn();
}

void PersScript::SwitchNearMissOff() {
    if (NearMissScript* box = nearMiss_Box.Get()) box->SwitchOff();
}

// One frame of the boost while the runner advances; a runner held in place keeps it paused.
void PersScript::NearMissBoost(float deltaTime) {
    if (!nearMissBustB) {
        nearMissSpeedMult = nearMissAnimationMult = thisNearMissBendMult = 1.0f;
        thisCameraPosLerp = defaultCameraPosLerp;
        return;
    }
    nearMissBustTimer += deltaTime;
    const float t = nearMissBustTime > 0.0f ? Clamp01(nearMissBustTimer / nearMissBustTime) : 1.0f;
    const float k = Clamp01(nearMissBustCurve.Evaluate(t));
    nearMissSpeedMult = 1.0f + k * (nearMissBustMaxSpeedMult - 1.0f);
    nearMissAnimationMult = 1.0f + k * (nearMissBustAnimationSpeedMult - 1.0f);
    thisNearMissBendMult = 1.0f + k * (maxNearMissBendMult - 1.0f);
    thisCameraPosLerp = defaultCameraPosLerp + k * (nearMissCameraPosLerp - defaultCameraPosLerp);
    if (t >= 1.0f) StopNearMiss();
}

// The volume stretches ahead as the runner leans, so a far lean catches a miss earlier.
void PersScript::NearMissVolume(float lean, float deltaTime) {
    NearMissScript* box = nearMiss_Box.Get();
    if (!box) return;
    const float target = Clamp01(lean);
    if (mouseHolded) {
        nearMissBendRatio = target;
    } else {
        nearMissBendRatio += (target - nearMissBendRatio) * Clamp01(unbendNearMissLerp * deltaTime);
        if (nearMissBendRatio < kHideVolumeBelow && box->gameObject()->activeSelf()) box->SwitchOff();
    }
    // Reshaping a collider rebuilds its shape in the physics world.
    if (std::fabs(nearMissBendRatio - appliedNearMissBendRatio) < kVolumeReshapeStep) return;
    appliedNearMissBendRatio = nearMissBendRatio;
    Transform* t = box->transform();
    t->SetLocalScale(glm::mix(unbendBoxSize, bendBoxSize, nearMissBendRatio));
    t->SetLocalPosition(glm::mix(unbendBoxPos, bendBoxPos, nearMissBendRatio));
}

void PersScript::LegFiresFollowShoes() {
    const std::array<ParticleSystem*, 2> fires{leftLegFire.Get(), rightLegFire.Get()};
    for (size_t i = 0; i < 2; ++i) {
        const Shoes* shoe = shoes[i].Get();
        Transform* at = shoe ? shoe->transform() : (shinBones[i] ? shinBones[i].Get() : nullptr);
        if (fires[i] && at) fires[i]->transform()->SetPosition(at->position());
    }
}

}  // namespace holdrun
