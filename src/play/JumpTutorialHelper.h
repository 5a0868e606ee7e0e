#pragma once
// The jump variant's tutorial: the runner runs on by itself, and at each checkpoint the game's
// time stands still with a hint shown until the player taps. That tap only carries the game on;
// the runner takes the player's taps once the last checkpoint is passed.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace holdrun {

class GameManager;
class PersScript;

class JumpTutorialHelper final : public ComponentOf<JumpTutorialHelper> {
  public:
    // ---- settings ----
    std::vector<float> overallLengthCheckpoints;  // track distances, increasing
    Handle<GameObject> backgroundPanel;

    // ---- state ----
    Handle<PersScript> persScript;
    int checkpointIndex = 0;
    bool waitingForTapB = false;

    void DescribeFields(FieldVisitor& v) override;

    // ---- ticks ----
    void Update() override;

    // ---- operations ----
    void SetTimeScale(float value);

  private:
    Routine WaitForTap();
};

}  // namespace holdrun
