#pragma once
// The runner body's state machine with procedural clips (RunnerClips). It reads the runner's
// animation parameters ("RunB", "RunSpeed", "BendRatio", "DanceIndex", "MonkeyBarSpeed", the
// injury and traversal bools), consumes the triggers that move it ("Run", "Idle", "idle1".."idle5",
// the traversal, hit and finish triggers, "Win", "Lose"), and poses the RunnerRig on the same
// object in the animation phase, cross-fading between states. States played by name ("Waving",
// "Idle", "PlaneSwing", "Kip Up", ...) start at once and fade in the same way. Clip events
// (footsteps, crawling hands, swim splashes, landings, shoe throws) call the methods of that name
// that the body's components list in DescribeMethods.
#include <memory>
#include <string_view>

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

    // The states, with the trigger that plays each and the bool that holds it (empty when none).
    static int StateCount();
    static std::string_view StateName(int index);
    static std::string_view StateTrigger(int index);
    static std::string_view StateBool(int index);

    static constexpr float kFadeSeconds = 0.18f;
    static constexpr float kRunCyclesPerSpeed = 0.62f;  // run cycles per second per unit of "RunSpeed"
};

}  // namespace holdrun
