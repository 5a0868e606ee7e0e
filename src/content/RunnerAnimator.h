#pragma once
// The runner body's state machine with procedural clips. It reads the runner's animation
// parameters ("RunB", "RunSpeed", "BendRatio", "DanceIndex", "SuperIdle", ...), consumes the
// triggers that move it ("Run", "Idle", "idle1".."idle5", "JumpT", "Win", "Lose", hits), and poses
// the RunnerRig on the same object in the animation phase, cross-fading between states.
// States played by name ("Waving", "Arm Stretching", "Aware", "Warming Up", "Idle", ...) start
// at once and fade in the same way.
#include <memory>

#include "content/RunnerRig.h"
#include "platform/anim/Animator.h"

namespace holdrun {

class RunnerAnimator final : public AnimatorController {
  public:
    static std::shared_ptr<const AnimatorController> Shared();

    void Evaluate(Animator& animator, float deltaTime) const override;
    bool HasState(int stateHash) const override;

    // The pose of a state at a time into it; `runPhase` is the run cycle's phase (0..1).
    static RunnerRig::Pose Sample(int stateHash, float time, float runPhase, const Animator& animator);

    static constexpr float kFadeSeconds = 0.18f;
    static constexpr float kRunCyclesPerSpeed = 0.62f;  // run cycles per second per unit of "RunSpeed"
};

}  // namespace holdrun
