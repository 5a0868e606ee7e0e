#include "play/JumpTutorialHelper.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"

namespace holdrun {
void JumpTutorialHelper::DescribeFields(FieldVisitor& v) {
    for (float& d : overallLengthCheckpoints) v.Setting("overallLengthCheckpoints", d);
    v.Reference("backgroundPanel", backgroundPanel);
    v.Reference("persScript", persScript);
    v.State("checkpointIndex", checkpointIndex);
    v.State("waitingForTapB", waitingForTapB);
}

void JumpTutorialHelper::Update() {
    const GameManager* gm = GameManager::gameManager.Get();
    if (!gm || !gm->gameStarted || waitingForTapB) return;
    if (!persScript) {
        PersScript* runner = PersScript::playerPersScript.Get();
        if (!runner) return;
        persScript = runner;
        // Runs on its own from here; the first tap may not have reached it.
        if (!runner->mouseHolded) runner->TouchDown();
        runner->isPlayer = overallLengthCheckpoints.empty();
    }
    PersScript* runner = persScript.Get();
    if (!runner || checkpointIndex >= static_cast<int>(overallLengthCheckpoints.size())) return;
    if (runner->overallDistance <= overallLengthCheckpoints[static_cast<size_t>(checkpointIndex)]) return;
    waitingForTapB = true;
    StartRoutine(WaitForTap());
}

void JumpTutorialHelper::SetTimeScale(float value) {
    Time::SetTimeScale(value);
}

// The runner keeps ignoring input while time stands still and on the frame of the tap, which it
// has already read by the time this routine sees the tap: the tap is never a jump as well. Every
// frame is looked at: a press is down for one frame only, however fast the screen refreshes.
Routine JumpTutorialHelper::WaitForTap() {
    SetTimeScale(0.0f);
    if (GameObject* panel = backgroundPanel.Get()) panel->SetActive(true);
    do {
        co_await NextFrame();
    } while (!Input::GetMouseButtonDown(0));
    SetTimeScale(1.0f);
    if (GameObject* panel = backgroundPanel.Get()) panel->SetActive(false);
    ++checkpointIndex;
    const bool last = checkpointIndex >= static_cast<int>(overallLengthCheckpoints.size());
    if (PersScript* runner = persScript.Get()) runner->isPlayer = last;
    waitingForTapB = false;
}

}  // namespace holdrun
