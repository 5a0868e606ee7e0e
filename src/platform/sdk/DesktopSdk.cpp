/*
 * Serves ad requests with the modal overlay and spaces interstitials by a clock of real seconds. A
 * request is answered false at once when ads are not ready or the pacing holds it back; otherwise
 * the overlay's close callback answers it.
 */
#include "platform/sdk/DesktopSdk.h"

#include <cmath>
#include <string>

#include "platform/data/Log.h"
#include "platform/sdk/AdOverlayView.h"

namespace holdrun {

DesktopSdk::DesktopSdk(const std::filesystem::path& dataDirectory, const Options& opts)
    : SdkStandIn(opts.initDelaySeconds), options(opts) {
    OpenAnalyticsLog(dataDirectory / cAnalyticsFile);
    // Read now, at start-up, rather than in the frame where initialisation ends.
    LoadRemoteSettingsFile(dataDirectory / cRemoteSettingsFile);
}

void DesktopSdk::BeginRewardedVideo(uint64_t request, std::string_view placement) {
    // AdsReady is false while an overlay is open, so Open below is not asked during another ad and
    // its refusal needs no handling.
    if (!AdsReady()) {
        Answer(request, false);
        return;
    }
    AdOverlayView::Ensure();
    adOverlay.Open(AdOverlay::EKind::RewardedVideo, std::string(placement), options.rewardedSeconds,
                   [this, request](bool watched) {
                       // An interstitial straight after a video is one ad too many: the pacing
                       // starts again from here.
                       sinceInterstitial = 0.0f;
                       Answer(request, watched);
                   });
}

void DesktopSdk::BeginInterstitial(uint64_t request, std::string_view placement, bool ignoreConditions) {
    // With 30 seconds of pacing, a request 12 seconds after the last ad is refused. The clock
    // starts at 1e9, so the first interstitial is not held back.
    const bool paced = !ignoreConditions && sinceInterstitial < PacingSeconds();
    if (paced || !AdsReady()) {
        Answer(request, false);
        return;
    }
    sinceInterstitial = 0.0f;
    AdOverlayView::Ensure();
    adOverlay.Open(AdOverlay::EKind::Interstitial, std::string(placement), options.interstitialSeconds,
                   [this, request](bool) {
                       // Reset again on closing, so the pacing counts from the end of the ad.
                       // Closing early still counts as success here.
                       sinceInterstitial = 0.0f;
                       Answer(request, true);
                   });
}

float DesktopSdk::PacingSeconds() {
    // The service's own remote item, when it gives a usable number; a bad one is reported once.
    const nlohmann::json* item = RemoteSettingsItem(cPacingItem);
    if (!item) return options.interstitialPacingSeconds;
    // On an item that is not an object find returns end(), so the lookup may come before the type
    // check.
    const auto field = item->find("InterstitialSeconds");
    if (item->is_object() && field != item->end() && field->is_number()) {
        const double seconds = field->get<double>();
        if (std::isfinite(seconds) && seconds >= 0.0 && seconds <= 86400.0)
            return static_cast<float>(seconds);
    }
    Log::Once(ELogLevel::Warning, "DesktopSdk pacing", "SDK",
              std::string(cRemoteSettingsFile) + ": " + cPacingItem +
                  ".InterstitialSeconds: not a number of seconds in [0, 86400]; the default pacing is used");
    return options.interstitialPacingSeconds;
}

void DesktopSdk::Tick(float realDeltaSeconds) {
    // Advances before the overlay ticks, so an ad that closes in this tick leaves the clock at
    // exactly 0.
    sinceInterstitial += realDeltaSeconds;
    adOverlay.Tick(realDeltaSeconds);
}

}  // namespace holdrun
