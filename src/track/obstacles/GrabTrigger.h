#pragma once
// The grab claw's head: it grabs once. On a grab the claw plays its take clip and its supports
// close; it holds for `offTime`, lets the claw back out (a body or press grip) and opens the
// supports again. Which bones it holds and how it carries the runner are the runner's side.
#include <vector>

#include "platform/core/Component.h"

namespace holdrun {

class ClipPlayer;
class Transform;

enum class EGrabTargetType : int { Head = 0, Body = 1, Foot = 2, Press = 3 };

class GrabTrigger final : public ComponentOf<GrabTrigger> {
  public:
    // The supports open this long after the claw backs out, so the runner drops clear of it.
    static constexpr float kReleaseDelay = 0.2f;
    static constexpr float kReleaseDelayWithBug = 1.7f;
    // A press grip squeezes once the grabbed bones are held, and lets go at `offTime`.
    static constexpr float kPressDelay = 0.2f;

    // Settings.
    EGrabTargetType targetType = EGrabTargetType::Body;
    float offTime = 5.0f;
    float ragdollTime = 0.0f;
    bool bugEnable = false;
    bool backOut = true;
    bool takeLenght = false;
    bool rotate = false;
    Handle<Transform> pivotGrable;
    Handle<Transform> pivotRotate;
    std::vector<Handle<ClipPlayer>> supportGrable;
    Handle<ClipPlayer> mainAnim;
    // State.
    bool isGrable = false;  // it has grabbed: it never grabs again
    bool holdingB = false;
    float timer = 0.0f;

    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

    // The claw's side of a grab; false when it has grabbed before.
    bool Take();

  private:
    void PlaySupports(const char* headClip, const char* otherClip);
};

}  // namespace holdrun
