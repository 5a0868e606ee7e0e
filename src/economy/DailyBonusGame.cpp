/*
 * Restarts the bonus text by freezing its animator at time zero, then restoring the speed and
 * playing the state at the end of the frame.
 */
#include "economy/DailyBonusGame.h"

#include "economy/DailyBonusManager.h"
#include "platform/core/Engine.h"

namespace holdrun {

void DailyBonusGame::ShowText() {
    if (DailyBonusManager::DailyBonusReceived()) return;
    Animator* animator = textAnimation.Get();
    if (!animator) return;
    animator->speed = 0.0f;
    animator->stateTime = 0.0f;
    StartRoutine(ReplayTextAtEndOfFrame());
}

Routine DailyBonusGame::ReplayTextAtEndOfFrame() {
    co_await WaitForEndOfFrame();
    // The handle is read again because the animator may have been destroyed while the routine
    // waited.
    if (Animator* animator = textAnimation.Get()) {
        animator->speed = 1.0f;
        animator->Play(textAnimationState);
    }
}

Routine DailyBonusGame::LoadShopDelayed() {
    co_await WaitForSeconds(1.0f);
    Engine::Get().LoadScene(cShopScene);
}

void DailyBonusGame::DescribeFields(FieldVisitor& v) {
    v.Reference("dailyBonusGFX", dailyBonusGFX);
    v.Reference("timeTextUI", timeTextUI);
    v.Reference("textAnimation", textAnimation);
    v.Setting("textAnimationState", textAnimationState);
    v.State("inReceiving", inReceiving);
}

}  // namespace holdrun
