/*
 * Runs one hold from Take to release on a single timer. Take starts the hauling and gripping clips
 * and sets holdingB; LateUpdate then fires the timed steps and finally opens the fingers. Release
 * clears holdingB but leaves isGrable set, so Take keeps returning false while that flag stands.
 */
#include "track/obstacles/GrabTrigger.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace holdrun {

namespace {

constexpr float kRotateDegreesPerSecond = 100.0f;

}  // namespace

bool GrabTrigger::Take() {
    if (isGrable) return false;
    // Zero stands for "as long as offTime"; another value is kept.
    if (ragdollTime == 0.0f) ragdollTime = offTime;
    if (ClipPlayer* claw = mainAnim.Get()) claw->Play(takeLenght ? "TakeLenght" : "Take");
    PlaySupports("Grab_J_Take", "Grab_M_Take");
    isGrable = true;
    holdingB = true;
    timer = 0.0f;
    return true;
}

void GrabTrigger::LateUpdate() {
    if (!holdingB) return;
    const float dt = Time::deltaTime();
    const float previous = timer;
    timer += dt;
    // True only in the frame where the timer crosses t, so a step fires once even if the frame is
    // long: 4.99 to 5.01 crosses 5.
    const auto reached = [&](float t) { return previous < t && timer >= t; };
    const bool press = targetType == EGrabTargetType::Press;
    if (press && reached(kPressDelay)) PlaySupports("Grab_P_Press", "Grab_P_Press");
    if (reached(offTime)) {
        if (press) PlaySupports("Grab_P_UnPress", "Grab_P_UnPress");
        // After a Head or Foot grab the claw stays hauled up, whatever backOut says.
        if (backOut && (press || targetType == EGrabTargetType::Body))
            if (ClipPlayer* claw = mainAnim.Get()) claw->Play("Out");
    }
    // The fingers open a delay after offTime, once the steps above have started.
    if (timer >= offTime + (bugEnable ? kReleaseDelayWithBug : kReleaseDelay)) {
        holdingB = false;
        PlaySupports("Grab_J_Out", "Grab_M_Out");
        return;
    }
    // Turns about the pivot's own x axis, 2 degrees in a 0.02 second frame; normalizing stops
    // rounding errors from building up.
    if (rotate)
        if (Transform* p = pivotRotate.Get())
            p->SetLocalRotation(
                glm::normalize(p->localRotation() * Euler(kRotateDegreesPerSecond * dt, 0, 0)));
}

void GrabTrigger::DescribeFields(FieldVisitor& v) {
    v.Setting("targetType", targetType);
    v.Setting("offTime", offTime);
    v.Setting("ragdollTime", ragdollTime);
    v.Setting("bugEnable", bugEnable);
    v.Setting("backOut", backOut);
    v.Setting("takeLenght", takeLenght);
    v.Setting("rotate", rotate);
    v.Reference("pivotGrable", pivotGrable);
    v.Reference("pivotRotate", pivotRotate);
    v.Reference("supportGrable", supportGrable);
    v.Reference("mainAnim", mainAnim);
    v.State("isGrable", isGrable);
    v.State("holdingB", holdingB);
    v.State("timer", timer);
}

void GrabTrigger::PlaySupports(const char* headClip, const char* otherClip) {
    const char* clip = targetType == EGrabTargetType::Head ? headClip : otherClip;
    for (const Handle<ClipPlayer>& h : supportGrable)
        if (ClipPlayer* support = h.Get()) support->Play(clip);
}

}  // namespace holdrun
