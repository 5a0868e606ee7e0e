// What happens to a runner between the moment an obstacle damages it and the moment it is whole
// again: the injury kinds, the knock-over, the revive wait and the regrowth.
#include "runner/PersScript.h"

namespace holdrun {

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
}

void PersScript::MakeInjured() {
    regenerationB = injuredB = true;
    injuredTimer = 0.0f;
}

void PersScript::Hit(float newTargetSpeed, Collider*) {
    if (slideB) return;
    targetSpeed = 0.0f;
    hitMaxSpeed = newTargetSpeed;
    MakeInjured();
    hitB = true;
}

void PersScript::FrontalHit(Collider*) {
    if (injuredB) return;
    targetSpeed = 0.0f;
    MakeInjured();
    hitB = true;
}

void PersScript::Crowl(bool makeJump) {
    Crowl(0.0f, makeJump, true);
}

void PersScript::Crowl(bool makeJump, bool makeInjured) {
    Crowl(0.0f, makeJump, makeInjured);
}

void PersScript::Crowl(float, bool, bool makeInjured) {
    targetSpeed = 0.0f;
    if (makeInjured) MakeInjured();
    crowlB = true;
}

void PersScript::Dizzy(bool) {
    targetSpeed = 0.0f;
    MakeInjured();
    mixerB = false;
    dizzyB = true;
}

void PersScript::Half() {
    targetSpeed = halfSpeed;
    MakeInjured();
    halfB = true;
}

void PersScript::HangedInjury(glm::vec3) {
    MakeInjured();
    if (ropedB) ropedInjuryB = true;
}

void PersScript::StopToGrind(Transform*) {
    stopToGrindB = true;
}

void PersScript::Mixer() {
    mixerB = true;
}

void PersScript::StopMixer() {
    bendRatio = 0.0f;
}

void PersScript::Pushed(glm::vec3, Collider*, float, bool) {
    if (pushedB) return;
    pushedB = injuredB = true;
}

void PersScript::Roll(float) {
    if (rollB) return;
    targetSpeed = 0.0f;
    MakeInjured();
    rollB = true;
}

void PersScript::Hummered(Transform*, Collider*) {
    if (!hummeredB) {
        hummeredB = true;
        Dizzy(false);
    }
}

void PersScript::StartNeedlePS(glm::vec3, Transform*) {
    needledB = true;
    if (!dizzyB) Dizzy(false);
}

void PersScript::GrinderCut(float) {}

void PersScript::ForceGrinderCut() {
    spinnerGrinderB = tarnGrinderB = false;
}

void PersScript::StartMaskRegeneration() {}

void PersScript::EndRevive() {
    if (!injuredB) return;
    reviveB = superIdleB = injuredB = pushedB = false;
}

void PersScript::KipUpDelayed(float) {}
void PersScript::SetCuttedTrail(glm::vec3, bool) {}
void PersScript::SetCuttedTrailWithDelay(Transform*, float, bool) {}
void PersScript::UpdateMaterials(bool) {}
void PersScript::ThrowAccessoriesEOF() {}
void PersScript::HitHaptic() {}
void PersScript::SliceHaptic() {}
void PersScript::SawHaptic() {}
void PersScript::PlaySliceSound() {}
void PersScript::PlaySquashSound() {}
void PersScript::StartGrinderHaptic() {}
void PersScript::StopGrinderHaptic() {}

}  // namespace holdrun
