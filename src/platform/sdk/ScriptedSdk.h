#pragma once
// The SDK double for tests and the headless simulator: ads are answered by a script (always
// succeed, always fail, none available) after a number of frames, with no overlay.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/SdkStandIn.h"

namespace holdrun {

enum class EScriptedAnswer { Succeed, Fail, NoneAvailable };

class ScriptedSdk final : public SdkStandIn {
  public:
    explicit ScriptedSdk(EScriptedAnswer answer = EScriptedAnswer::Succeed, float initDelaySeconds = 0.0f,
                         int answerFrames = 1);

    // "succeed", "fail" or "none", as the simulator's --sdk option takes them.
    static std::optional<EScriptedAnswer> ParseAnswer(std::string_view text);

    EScriptedAnswer answer;
    int answerFrames;  // an answer arrives this many frames after the request, at least one
    bool chinaEdition = false;
    std::vector<std::string> requests;  // "rewarded:<placement>" or "interstitial:<placement>", in order

    bool IsRewardedVideoAvailable() override { return answer != EScriptedAnswer::NoneAvailable; }
    bool IsInterstitialAvailable() override { return answer != EScriptedAnswer::NoneAvailable; }
    bool IsChinaEdition() override { return chinaEdition; }

  protected:
    void BeginRewardedVideo(uint64_t request, std::string_view placement) override;
    void BeginInterstitial(uint64_t request, std::string_view placement, bool ignoreConditions) override;
    void Tick(float realDeltaSeconds) override;

  private:
    struct Scheduled {
        uint64_t request;
        int64_t frame;
        bool success;
    };
    void Schedule(uint64_t request, bool success);
    std::vector<Scheduled> scheduled;
};

}  // namespace holdrun
