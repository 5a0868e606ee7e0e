#pragma once
// The runner's procedural clips: one pose function per state, of the time into the state (or of
// the run cycle's phase). Clips that walk the hips forward (crawl, monkey bars) do so on the hips'
// depth, which the runner reads back as distance and then resets.
#include "content/RunnerRig.h"

namespace holdrun::RunnerClips {

struct Context {
    float time = 0.0f;   // seconds into the state (scaled by the state's own rate)
    float phase = 0.0f;  // the run cycle, 0..1
    float bend = 0.0f;   // "BendRatio"
    int dance = 1;       // "DanceIndex"
};

using Clip = RunnerRig::Pose (*)(const Context&);

RunnerRig::Pose Idle(const Context& c);
RunnerRig::Pose Run(const Context& c);
RunnerRig::Pose Waving(const Context& c);
RunnerRig::Pose ArmStretching(const Context& c);
RunnerRig::Pose WarmingUp(const Context& c);
RunnerRig::Pose Aware(const Context& c);
RunnerRig::Pose Jump(const Context& c);
RunnerRig::Pose Win(const Context& c);
RunnerRig::Pose Lose(const Context& c);
RunnerRig::Pose IdleVariation1(const Context& c);
RunnerRig::Pose IdleVariation2(const Context& c);
RunnerRig::Pose IdleVariation3(const Context& c);
RunnerRig::Pose IdleVariation4(const Context& c);
RunnerRig::Pose IdleVariation5(const Context& c);
RunnerRig::Pose FrontalHit(const Context& c);
RunnerRig::Pose HitFromBehind(const Context& c);
RunnerRig::Pose Crawl(const Context& c);
RunnerRig::Pose Dizzy(const Context& c);
RunnerRig::Pose Half(const Context& c);
RunnerRig::Pose Injured(const Context& c);
RunnerRig::Pose Roll(const Context& c);
RunnerRig::Pose Squeeze(const Context& c);
RunnerRig::Pose Rope(const Context& c);
RunnerRig::Pose IdleLaying(const Context& c);
RunnerRig::Pose KipUp(const Context& c);
RunnerRig::Pose Slide(const Context& c);
RunnerRig::Pose Land(const Context& c);
RunnerRig::Pose Swim(const Context& c);
RunnerRig::Pose Glider(const Context& c);
RunnerRig::Pose PlaneSwing(const Context& c);
RunnerRig::Pose SpinnerGrinder(const Context& c);
RunnerRig::Pose TarnGrinder(const Context& c);
RunnerRig::Pose JumpOver(const Context& c);
RunnerRig::Pose MonkeyBars(const Context& c);
RunnerRig::Pose Raker(const Context& c);
RunnerRig::Pose Stretch(const Context& c);
RunnerRig::Pose Vacuum(const Context& c);
RunnerRig::Pose UnVacuum(const Context& c);
RunnerRig::Pose Fall(const Context& c);
RunnerRig::Pose FallIntoWater(const Context& c);
RunnerRig::Pose FallToRun(const Context& c);
RunnerRig::Pose StairsRun(const Context& c);
RunnerRig::Pose PickUpTrophy(const Context& c);
RunnerRig::Pose ReviveUpgrade(const Context& c);

// How far the crawl and monkey-bar clips walk the hips in one cycle.
inline constexpr float kCrawlStride = 0.28f;
inline constexpr float kMonkeyBarStride = 0.36f;
// The jump variant's hop: its length and the hips' height at the top. It clears a cushion or a
// blade swung at knee height.
inline constexpr float kJumpSeconds = 0.75f;
inline constexpr float kJumpHeight = 1.1f;

}  // namespace holdrun::RunnerClips
