#include "platform/sdk/DesktopSdk.h"

#include "platform/sdk/AdOverlayView.h"

namespace holdrun {

DesktopSdk::DesktopSdk(const std::filesystem::path& dataDirectory, const Options& opts)
    : SdkStandIn(opts.initDelaySeconds), options(opts) {
    OpenAnalyticsLog(dataDirectory / cAnalyticsFile);
    // Read now, at start-up, rather than in the frame where initialisation ends.
    LoadRemoteSettingsFile(dataDirectory / cRemoteSettingsFile);
}

void DesktopSdk::BeginRewardedVideo(uint64_t request, std::string_view placement) {
    if (!AdsReady()) {
        Answer(request, false);
        return;
    }
    AdOverlayView::Ensure();
    adOverlay.Open(AdOverlay::EKind::RewardedVideo, std::string(placement), options.rewardedSeconds,
                   [this, request](bool watched) { Answer(request, watched); });
}

void DesktopSdk::BeginInterstitial(uint64_t request, std::string_view placement, bool ignoreConditions) {
    const bool paced = !ignoreConditions && sinceInterstitial < options.interstitialPacingSeconds;
    if (paced || !AdsReady()) {
        Answer(request, false);
        return;
    }
    sinceInterstitial = 0.0f;
    AdOverlayView::Ensure();
    adOverlay.Open(AdOverlay::EKind::Interstitial, std::string(placement), options.interstitialSeconds,
                   [this, request](bool) { Answer(request, true); });
}

void DesktopSdk::Tick(float realDeltaSeconds) {
    sinceInterstitial += realDeltaSeconds;
    adOverlay.Tick(realDeltaSeconds);
}

}  // namespace holdrun
