/*
 * Answers ad requests from a fixed script, timed in frames instead of seconds. The Begin functions
 * note the request and hand its result to Schedule, which answers at once or leaves it for Tick to
 * answer in a later frame.
 */
#include "platform/sdk/ScriptedSdk.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace holdrun {

ScriptedSdk::ScriptedSdk(EScriptedAnswer scriptedAnswer, float initDelaySeconds, int frames)
    : SdkStandIn(initDelaySeconds), answer(scriptedAnswer), answerFrames(frames) {}

std::optional<EScriptedAnswer> ScriptedSdk::ParseAnswer(std::string_view text) {
    if (text == "succeed") return EScriptedAnswer::Succeed;
    if (text == "fail") return EScriptedAnswer::Fail;
    if (text == "none") return EScriptedAnswer::NoneAvailable;
    return std::nullopt;
}

void ScriptedSdk::BeginRewardedVideo(uint64_t request, std::string_view placement) {
    requests.push_back("rewarded:" + std::string(placement));
    Schedule(request, answer == EScriptedAnswer::Succeed);
}

void ScriptedSdk::BeginInterstitial(uint64_t request, std::string_view placement, bool) {
    requests.push_back("interstitial:" + std::string(placement));
    // A script set to Fail fails only rewarded videos; interstitials are refused just for
    // NoneAvailable.
    Schedule(request, answer != EScriptedAnswer::NoneAvailable);
}

void ScriptedSdk::Schedule(uint64_t request, bool success) {
    // An answer given in frame F is handed over in F + 1, so the last frame to give it is one early.
    const int64_t frame = Time::frameCount() + std::max(1, answerFrames) - 1;
    // With answerFrames at 1 or less the answer is given now. With 3, a request in frame 10 is
    // answered in frame 12 and delivered in 13.
    if (frame <= Time::frameCount()) {
        Answer(request, success);
        return;
    }
    scheduled.push_back({request, frame, success});
}

void ScriptedSdk::Tick(float) {
    if (scheduled.empty()) return;
    const int64_t now = Time::frameCount();
    for (const Scheduled& s : scheduled)
        if (s.frame <= now) Answer(s.request, s.success);
    std::erase_if(scheduled, [now](const Scheduled& s) { return s.frame <= now; });
}

}  // namespace holdrun
