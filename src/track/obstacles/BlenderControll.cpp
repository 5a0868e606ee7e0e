/*
 * Catches a runner touching the blender's trigger while the obstacle is closed, and plays the
 * blend. OnTriggerStay lists the runner and starts Blend, whose onStartBlend flag holds off
 * further catches until the routine ends. StopMixer works apart from that routine: it frees the
 * listed runners and empties the list but leaves the flag alone.
 */
#include "track/obstacles/BlenderControll.h"

#include <algorithm>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Math.h"
#include "play/GameSeeds.h"
#include "runner/PersScript.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/RunnerContact.h"

namespace holdrun {

void BlenderControll::LateUpdate() {
    Transform* rotor = rotationTransform.Get();
    if (!rotor) return;
    // Scaled by frame time: a frame of 0.02 s turns the rotor 20 degrees.
    const float turn = kRotorDegreesPerSecond * Time::deltaTime();
    rotor->SetLocalRotation(glm::normalize(rotor->localRotation() * Euler(0.0f, turn, 0.0f)));
}

void BlenderControll::DescribeFields(FieldVisitor& v) {
    v.Reference("rotationTransform", rotationTransform);
    v.Reference("animations", animations);
    v.Reference("freshTransform", freshTransform);
    v.State("onStartBlend", onStartBlend);
    v.Reference("persScriptsUnderCap", persScriptsUnderCap);
}

void BlenderControll::DescribeMethods(MethodVisitor& m) {
    m.Method<&BlenderControll::StopMixer>("StopMixer");
}

void BlenderControll::OnTriggerStay(Collider& other) {
    if (onStartBlend) return;
    const ObstacleScript* obstacle = gameObject()->GetComponent<ObstacleScript>();
    // An object without an ObstacleScript counts as closed.
    if (obstacle && !obstacle->closed) return;
    PersScript* runner = RunnerContact::RunnerOf(other);
    if (!runner || std::find(persScriptsUnderCap.begin(), persScriptsUnderCap.end(),
                             Handle<PersScript>(runner)) != persScriptsUnderCap.end())
        return;
    runner->Mixer();
    persScriptsUnderCap.push_back(runner);
    StartRoutine(Blend());
}

void BlenderControll::StopMixer() {
    // Handles are resolved again here because a runner may have gone since it was caught.
    for (const Handle<PersScript>& r : persScriptsUnderCap)
        if (PersScript* runner = r.Get()) runner->StopMixer();
    persScriptsUnderCap.clear();
}

Routine BlenderControll::Blend() {
    onStartBlend = true;
    ClipPlayer* player = animations.Get();
    // The fallback when the clip cannot play; a clip of 1.5 s gives 2 s of shaking.
    float seconds = 2.5f;
    if (player && player->Play("AnimationBlenderUV"))
        if (const ClipState* state = player->GetState("AnimationBlenderUV")) seconds = state->length() + 0.5f;
    Transform* contents = freshTransform.Get();
    const glm::vec3 start = contents ? contents->localPosition() : glm::vec3(0.0f);
    for (float t = 0.0f; t < seconds; t += Time::deltaTime()) {
        // Looked up anew each frame, since the contents may go while the routine is suspended.
        if (Transform* c = freshTransform.Get()) {
            const glm::vec3 jitter(GameSeeds::decoration.Range(-0.5f, 0.5f),
                                   GameSeeds::decoration.Range(-0.5f, 0.5f),
                                   GameSeeds::decoration.Range(-0.5f, 0.5f));
            // At 0.02 s a frame this moves a tenth of the way to a fresh random point around
            // `start`; the clamp stops frames over 0.2 s from overshooting.
            c->SetLocalPosition(
                glm::mix(c->localPosition(), start + jitter, Clamp01(Time::deltaTime() * 5.0f)));
        }
        co_await NextFrame();
    }
    // Back to the exact start, or each blend would leave the contents a little further off.
    if (Transform* c = freshTransform.Get()) c->SetLocalPosition(start);
    co_await WaitForSeconds(1.0f);
    if (ClipPlayer* p = animations.Get()) p->Play("AnimationBlenderUVStop2");
    co_await WaitForSeconds(3.0f);
    onStartBlend = false;
}

}  // namespace holdrun
