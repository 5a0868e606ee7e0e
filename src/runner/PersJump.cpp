// The jump variant of a level: the first tap sets the runner going for good, each later tap
// jumps while a jump is allowed; the jump clip's events open the next jump and the late fall.
// Also the player's run events, which the emotion icons listen to.
#include "effects/EmojisManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "runner/PersScript.h"

namespace holdrun {
namespace {

constexpr std::string_view kJumpState = "Running_Jump_2";

}  // namespace

// The variant leans less: a runner that never stops has no standing lean to come out of.
void PersScript::PlayJumpVariant() {
    jumpGameplay = true;
    mayJump = true;
    bendMultiplier = thisBendMultiplier = 0.3f;
}

void PersScript::JumpTouchDown() {
    if (levelFinishedB || injuredB) return;
    Animator* a = animator.Get();
    if (!mouseHolded) {
        if (a) a->Play("Idle");
        nextLineDistance = overallDistance + hapticLineDistance;
        if (a) {
            a->SetTrigger("Run");
            a->SetBool("RunB", true);
            a->SetBool("SuperIdle", false);
            a->SetBool("idle", false);
        }
        superIdleB = false;
        mouseHolded = true;
        mayJump = true;
        runStartFrame = static_cast<int>(Time::frameCount());
        return;
    }
    // The race start and the runner's own input may both pass on the tap that starts the run.
    if (!mayJump || static_cast<int>(Time::frameCount()) == runStartFrame) return;
    if (a) a->SetTrigger("JumpT");
    mayJump = false;
    mayFallInJump = false;
    jumpInputPendingB = true;
}

void PersScript::JumpTriggerContact(Collider& trigger) {
    if (PlayAsBot && jumpGameplay && trigger.gameObject()->CompareTag("JumpTrigger"))
        bot.OnEnterJumpTrigger(trigger);
}

void PersScript::UpdateInJump() {
    const Animator* a = animator.Get();
    const bool was = inJump;
    inJump = jumpGameplay && a && (a->IsInState(kJumpState) || a->IsTriggerSet("JumpT"));
    // A jump cut short (a trap fall from the air) never reaches its clip's event: the next jump
    // opens as the clip would have opened it, or the runner could never jump again.
    if (was && !inJump && jumpInputPendingB) AllowJumpInput();
}

void PersScript::RaiseRunEvents() {
    const bool running = speedRatio > 0.0f && !injuredB;
    if (running == isRunningFullSpeed) return;
    isRunningFullSpeed = running;
    if (running)
        EmojisManager::RunStarted.Invoke();
    else
        EmojisManager::RunStopped.Invoke();
}

// ---------------------------------------------------------------- clip events

void PersScript::AllowJumpInput() {
    mayJump = true;
    jumpInputPendingB = false;
}

void PersScript::AllowFallInJump() {
    mayFallInJump = true;
}

void PersScript::SetJumpBendRatio() {
    SetBendRatio(-1.0f, false);
}

}  // namespace holdrun
