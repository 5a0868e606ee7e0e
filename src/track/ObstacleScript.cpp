/*
 * Starts an obstacle's looping clips at a phase and speed worked out on enable, and answers the
 * events those clips raise. ForceOnEnable finds the marker, scales the base speed by SpeedFactor,
 * then passes the main clip and the extra ones through StartAnimation. The marker has to be found
 * first because its offset shifts the start time. The clip length and time left here are what
 * ObstacleStateHandler reads to follow the cycle.
 */
#include "track/ObstacleScript.h"

#include <cmath>
#include <string>

#include "camera/CameraSetter.h"
#include "economy/UpgradeManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "runner/PersScript.h"

namespace holdrun {
namespace {

constexpr const char* kTag = "Obstacle";

// Trims the six decimals of std::to_string: 1.5 arrives as "1.500000" and leaves as "1.5", 10
// leaves as "10". The decimal point stops the loop before it can eat zeros of the whole part.
std::string Num(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The clip a player starts: its default one.
ClipState* MainState(ClipPlayer& player) {
    return player.DefaultState();
}

}  // namespace

// ---- set-up ----

void ObstacleScript::ForceOnEnable() {
    cameraSetter = gameObject()->GetComponentInParent<CameraSetter>();
    audioSource = gameObject()->GetComponent<AudioSource>();

    if (!baseSpeedTakenB) {
        baseAnimationSpeed = animationSpeed == 0.0f ? 1.0f : animationSpeed;
        baseSpeedTakenB = true;
    }
    const float f = SpeedFactor();
    Log::Raw(ELogLevel::Debug, "G_E " + gameObject()->GetName() +
                                   (rakerScript ? " Speed by Player is: " : " Speed is: ") + Num(f));
    // The product never feeds back into the base: base 1.5 with factor 2 plays at 3, and a second
    // enable gives 3 again, not 6.
    animationSpeed = baseAnimationSpeed * f;

    // Looks on the object itself only when no main clip was assigned, so one from a designer or
    // AddAnimation is kept. If none is found, `start` skips the empty handle.
    if (!animation) animation = gameObject()->GetComponent<ClipPlayer>();
    auto start = [this](ClipPlayer* player) {
        if (!player) return;
        if (ClipState* s = MainState(*player)) s->SetSpeed(animationSpeed);
        player->Stop();
        StartAnimation(*player);
    };
    start(animation.Get());
    for (const Handle<ClipPlayer>& p : animations) start(p.Get());
    PlaceCheckers();
}

// Starts the clip at its length minus the combined offset: a 4 s clip with offset 1 begins at 3.
// An offset longer than the clip gives a negative time, 4 - 5 = -1, which FoldIntoCycle later maps
// into the cycle. Each call overwrites the stored start time and length.
void ObstacleScript::StartAnimation(ClipPlayer& player) {
    thisAnimationOffset = animationOffset + (cameraSetter ? cameraSetter->setAnimationOffset : 0.0f);
    ClipState* s = MainState(player);
    if (!s) return;
    const float length = s->length();
    float x = length;
    if (chainSaw) {
        // n teeth under one parent start at n evenly spaced points of the cycle.
        const Transform* parent = player.transform()->parent();
        // The player is itself a child of this parent, so n is at least 1 and the division holds.
        // Four teeth on a 2 s clip get 0, 0.5, 1 and 1.5 before the offset is taken off.
        const int n = parent ? parent->childCount() : 1;
        x = length / static_cast<float>(n) * static_cast<float>(player.transform()->GetSiblingIndex());
    }
    calculatedAnimationStartTime = x - thisAnimationOffset;
    animationLength = length;
    s->SetTime(calculatedAnimationStartTime);
    player.Play(s->name());
}

// Only stores the handle; ForceOnEnable is what starts the stored clips.
void ObstacleScript::AddAnimation(ClipPlayer& player) {
    if (!animation)
        animation = &player;
    else
        animations.emplace_back(&player);
}

void ObstacleScript::StopAnimation() {
    auto stop = [this](ClipPlayer* player) {
        if (!player) return;
        if (ClipState* s = MainState(*player)) s->SetSpeed(animationSpeed);
        player->Stop();
    };
    for (const Handle<ClipPlayer>& p : animations) stop(p.Get());
    stop(animation.Get());
}

// Reads the main clip alone; without a player or a default clip the time is 0.
float ObstacleScript::animationTime() const {
    ClipPlayer* p = animation.Get();
    const ClipState* s = p ? p->DefaultState() : nullptr;
    return s ? s->time() : 0.0f;
}

// ---- clip events ----

// The marker's action itself comes with the camera director; the gate is kept here.
void ObstacleScript::ActivateAction() {
    if (!mayActivate) return;
}

void ObstacleScript::DeactivateAction() {}

void ObstacleScript::SwitchOffActivation() {
    mayActivate = false;
    DeactivateAction();
}

// The driver is held as a plain Component, so the cast finds its interface. With no driver, or one
// that is not an IRakeDriver, the event does nothing.
void ObstacleScript::StartRake() {
    if (auto* r = dynamic_cast<IRakeDriver*>(rakerScript.Get())) r->StartWorking();
}

void ObstacleScript::EndRake() {
    if (auto* r = dynamic_cast<IRakeDriver*>(rakerScript.Get())) r->EndWorking();
}

void ObstacleScript::DescribeFields(FieldVisitor& v) {
    v.Setting("kind", kind);
    v.Setting("CuttingType", CuttingType);
    v.Reference("cameraSetter", cameraSetter);
    v.Setting("checkerDeviation", checkerDeviation);
    v.Reference("objectToCheck", objectToCheck);
    v.Reference("checkersParent", checkersParent);
    v.Setting("maxDistanceToNotSafe", maxDistanceToNotSafe);
    v.Reference("animation", animation);
    v.Reference("animations", animations);
    v.Setting("animationOffset", animationOffset);
    v.State("thisAnimationOffset", thisAnimationOffset);
    v.Setting("animationSpeed", animationSpeed);
    v.Setting("screamStartOffset", screamStartOffset);
    v.Setting("screamEndOffset", screamEndOffset);
    v.Setting("endOffset", endOffset);
    v.State("overallObstacleDistance", overallObstacleDistance);
    v.Setting("sideCutCorrector", sideCutCorrector);
    v.Setting("cutDistance", cutDistance);
    v.Setting("nonCutDistance", nonCutDistance);
    v.Setting("closeDistance", closeDistance);
    v.State("isClosing", isClosing);
    v.State("closed", closed);
    v.State("isOpening", isOpening);
    v.State("opened", opened);
    v.State("isCharging", isCharging);
    v.State("charged", charged);
    v.State("animationLength", animationLength);
    v.State("calculatedAnimationStartTime", calculatedAnimationStartTime);
    v.Setting("changeBendSettings", changeBendSettings);
    v.Setting("newBendMultiplier", newBendMultiplier);
    v.State("squeezeRatio", squeezeRatio);
    v.Setting("chainSaw", chainSaw);
    v.Reference("audioSource", audioSource);
    v.Reference("rakerScript", rakerScript);
    v.State("mayActivate", mayActivate);
    // These two belong with animationSpeed: an instance holding the scaled speed without the flag
    // would take it as its base and scale it again.
    v.State("baseAnimationSpeed", baseAnimationSpeed);
    v.State("baseSpeedTakenB", baseSpeedTakenB);
}

void ObstacleScript::DescribeMethods(MethodVisitor& m) {
    m.Method<&ObstacleScript::ActivateAction>("ActivateAction");
    m.Method<&ObstacleScript::DeactivateAction>("DeactivateAction");
    m.Method<&ObstacleScript::SwitchOnActivation>("SwitchOnActivation");
    m.Method<&ObstacleScript::SwitchOffActivation>("SwitchOffActivation");
    m.Method<&ObstacleScript::StartRake>("StartRake");
    m.Method<&ObstacleScript::EndRake>("EndRake");
    m.Method<&ObstacleScript::ObstacleWarningStart>("ObstacleWarningStart");
    m.Method<&ObstacleScript::ObstacleWarningStop>("ObstacleWarningStop");
}

// ---- helpers ----

// The level's world speed, or for a rake the player's own speed, so the rake keeps pace with it.
float ObstacleScript::SpeedFactor() const {
    // Stays 1, with no warning, when there is no player or upgrade manager to ask.
    float f = 1.0f;
    if (rakerScript) {
        if (PersScript* p = PersScript::playerPersScript.Get()) f = p->targetSpeedMultiplier;
    } else if (UpgradeManager* u = UpgradeManager::upgradeManager.Get()) {
        f = u->thisWorldSpeed;
    }
    // Zero, negative, infinite and NaN factors all fall through to 1, so a player multiplier of 0
    // does not freeze a rake's clip.
    if (std::isfinite(f) && f > 0.0f) return f;
    Log::Once(ELogLevel::Warning, "speed factor " + gameObject()->GetName(), kTag,
              "\"" + gameObject()->GetName() + "\": speed factor " + Num(f) +
                  " is not a positive number; the obstacle plays at 1");
    return 1.0f;
}

// Centres child 1 and steps the others sideways from it: a deviation of 0.5 puts three children at
// -0.5, 0 and 0.5. Their local y and z are reset to 0.
void ObstacleScript::PlaceCheckers() {
    Transform* parent = checkersParent.Get();
    if (!parent) return;
    for (int k = 0; k < parent->childCount(); ++k)
        parent->GetChild(k)->SetLocalPosition({checkerDeviation * static_cast<float>(k - 1), 0.0f, 0.0f});
}

}  // namespace holdrun
