#pragma once
// The SDK stand-in of the desktop game: ads are the modal overlay, analytics go to analytics.jsonl
// and remote settings come from remote_settings.json, both in the user data folder.
#include <filesystem>

#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/SdkStandIn.h"

namespace holdrun {

class DesktopSdk final : public SdkStandIn {
  public:
    struct Options {
        float initDelaySeconds = 1.0f;  // remote settings stay at their defaults until then
        float rewardedSeconds = 5.0f;
        float interstitialSeconds = 3.0f;
        float interstitialPacingSeconds = 30.0f;  // between interstitials that do not skip the pacing
        bool adsAvailable = true;
    };

    static constexpr const char* cAnalyticsFile = "analytics.jsonl";
    static constexpr const char* cRemoteSettingsFile = "remote_settings.json";
    // The stand-in's own remote item: {"InterstitialSeconds": n}, the least time between two
    // interstitials (and between a rewarded video and the next interstitial).
    static constexpr const char* cPacingItem = "AdPacing";

    DesktopSdk(const std::filesystem::path& dataDirectory, const Options& options);

    bool IsRewardedVideoAvailable() override { return AdsReady(); }
    bool IsInterstitialAvailable() override { return AdsReady(); }
    const AdOverlay& overlay() const { return adOverlay; }
    AdOverlay& overlay() { return adOverlay; }

  protected:
    void BeginRewardedVideo(uint64_t request, std::string_view placement) override;
    void BeginInterstitial(uint64_t request, std::string_view placement, bool ignoreConditions) override;
    void Tick(float realDeltaSeconds) override;

  private:
    bool AdsReady() { return options.adsAvailable && IsInitialized() && !adOverlay.isOpen(); }
    float PacingSeconds();

    Options options;
    AdOverlay adOverlay;
    float sinceInterstitial = 1e9f;
};

}  // namespace holdrun
