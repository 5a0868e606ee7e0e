#pragma once
// The finish staircase's look: the step and podium templates the staircase copies, the trophy and
// its glow, the elevator, and the trophy holder the body's "Pick Up Trophy" state calls.
#include <memory>

namespace holdrun {

class GameObject;
class StairsScript;
class Transform;

class FinishStairsModels {
  public:
    static constexpr float kStepRise = 0.4f;
    static constexpr float kStepDepth = 1.0f;
    static constexpr float kStairsStart = 13.0f;  // from the finish line; the run-out ends 12.5 m on

    // Fills the staircase's templates, colours and multipliers; the templates go under
    // `templates` (an inactive holder).
    static void Dress(StairsScript& stairs, Transform& templates);
    // Gives a runner body the trophy holder.
    static void DressBody(GameObject& body);
};

}  // namespace holdrun
