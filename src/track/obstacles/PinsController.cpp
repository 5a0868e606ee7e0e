#include "track/obstacles/PinsController.h"

#include <algorithm>

#include "platform/anim/ClipPlayer.h"

namespace holdrun {

void PinsController::Start() {
    StartRoutine(PlayLoop());
}

void PinsController::DescribeFields(FieldVisitor& v) {
    v.Setting("waitToPlay", waitToPlay);
    v.Setting("timeToLoop", timeToLoop);
    v.Reference("animation", animation);
}

Routine PinsController::PlayLoop() {
    co_await WaitForSeconds(waitToPlay);
    // A loop of no length would replay on every frame and never let the swing finish.
    const float period = std::max(timeToLoop, 0.1f);
    for (;;) {
        if (ClipPlayer* player = animation.Get()) {
            player->Rewind();
            player->Play();
        }
        co_await WaitForSeconds(period);
    }
}

}  // namespace holdrun
