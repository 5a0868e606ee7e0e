/*
 * Handles the queue of ad requests, the analytics records and the remote settings, and leaves
 * showing the ads to the derived class. A Show call queues a request, records it and calls the
 * Begin hook; the derived class calls Answer, at once or later, which only marks the request, and
 * Update hands the result to the callback in a later frame. Update also runs down the
 * initialisation delay, and until it ends remote settings and cohort read as absent.
 */
#include "platform/sdk/SdkStandIn.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/DataReader.h"
#include "platform/data/Log.h"
#include "platform/sdk/SdkPump.h"

namespace holdrun {
namespace {

// Identifies the scene a request was made in, for requests without an owner; 0 when there is no
// engine.
int CurrentSceneLoad() {
    return Engine::Exists() ? Engine::Get().sceneLoadCount() : 0;
}

std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part within the current second, padded to three digits below: 7
    // ms is written as .007.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char full[48];
    std::snprintf(full, sizeof full, "%.*s.%03dZ", static_cast<int>(n), text, static_cast<int>(millis));
    return full;
}

nlohmann::json ToJson(const SdkValue& value) {
    if (const int* i = std::get_if<int>(&value)) return *i;
    return std::get<std::string>(value);
}

}  // namespace

// A negative, infinite or NaN delay becomes 0, so initialisation ends in the first Update.
SdkStandIn::SdkStandIn(float initDelaySeconds)
    : initDelay(std::isfinite(initDelaySeconds) ? std::max(0.0f, initDelaySeconds) : 0.0f) {
    pending.reserve(8);
    due.reserve(8);
}

SdkStandIn::~SdkStandIn() = default;

// ---- set-up ----

void SdkStandIn::OpenAnalyticsLog(const std::filesystem::path& file) {
    // The result can be ignored: Open reads the old game count before it tries to write, and
    // Append drops records when the log is not open.
    analyticsLog.Open(file);
    gameCount = analyticsLog.gameStartsAtOpen();
}

void SdkStandIn::LoadRemoteSettingsFile(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error code overload a failed check also returns false, so it is treated as a
    // missing file instead of throwing.
    if (!std::filesystem::exists(file, ec)) {
        Log::Info("Remote Settings", "no " + file.string() + "; every record keeps its defaults");
        return;
    }
    // The reader bounds the file's size and nesting, as it does for content.
    DataReader reader;
    if (!reader.Load(file)) {
        for (const std::string& problem : reader.Errors())
            Log::Error("Remote Settings", problem + "; every record keeps its defaults");
        return;
    }
    if (!reader.Root().IsObject()) {
        Log::Error("Remote Settings",
                   file.string() + " is not a JSON object; every record keeps its defaults");
        return;
    }
    // Copied, because the reader that parsed the document ends with this function.
    remoteSettings = *reader.Root().Json();
}

void SdkStandIn::SetRemoteSettings(nlohmann::json document) {
    // Anything but an object is replaced by an empty one, so lookups simply find nothing.
    remoteSettings = document.is_object() ? std::move(document) : nlohmann::json::object();
}

// ---- ads ----

void SdkStandIn::ShowRewardedVideo(std::string_view placement, std::function<void(bool)> onDone) {
    ShowRewardedVideoFor(nullptr, placement, std::move(onDone));
}

void SdkStandIn::ShowRewardedVideoFor(const Object* owner, std::string_view placement,
                                      std::function<void(bool)> onDone) {
    // The request must be queued before the Begin hook runs, since the hook may answer at once and
    // Answer ignores an id it cannot find. Recording in between puts ad_request ahead of ad_result
    // in the log.
    const uint64_t id = Enqueue(owner, placement, true, std::move(onDone));
    Record({{"event", "ad_request"}, {"type", "rewarded"}, {"placement", placement}});
    BeginRewardedVideo(id, placement);
}

void SdkStandIn::ShowInterstitial(std::string_view placement) {
    ShowInterstitialFor(nullptr, placement, nullptr, false);
}

void SdkStandIn::ShowInterstitialFor(const Object* owner, std::string_view placement,
                                     std::function<void()> onComplete, bool ignoreConditions) {
    std::function<void(bool)> done;
    // The result is discarded, so a refused interstitial completes just like a shown one. Without
    // onComplete, done stays empty and DeliverDue skips it.
    if (onComplete) done = [complete = std::move(onComplete)](bool) { complete(); };
    const uint64_t id = Enqueue(owner, placement, false, std::move(done));
    Record({{"event", "ad_request"},
            {"type", "interstitial"},
            {"placement", placement},
            {"ignore_conditions", ignoreConditions}});
    BeginInterstitial(id, placement, ignoreConditions);
}

void SdkStandIn::RewardedVideoButtonShown(std::string_view placement) {
    Record({{"event", "rv_button_shown"}, {"placement", placement}});
}
void SdkStandIn::AskConsentRulesApply(std::function<void(bool)> onAnswer) {
    // Answered inside the call itself, not through the queue the ads use.
    if (onAnswer) onAnswer(consentRulesApply);
}
void SdkStandIn::HideCrossPromo() {
    Record({{"event", "cross_promo"}, {"visible", false}});
}
void SdkStandIn::ShowCrossPromo() {
    Record({{"event", "cross_promo"}, {"visible", true}});
}
void SdkStandIn::ShowBanner() {
    Record({{"event", "banner"}, {"visible", true}});
}
void SdkStandIn::ShowPrivacyBanner() {
    Record({{"event", "privacy_banner"}, {"visible", true}});
}

uint64_t SdkStandIn::Enqueue(const Object* owner, std::string_view placement, bool rewarded,
                             std::function<void(bool)> onDone) {
    SdkPump::Ensure();
    Pending p;
    p.id = ++nextId;
    p.onDone = std::move(onDone);
    p.owner = const_cast<Object*>(owner);
    // Kept apart from the handle, because an owner that was destroyed and one that was never given
    // both read as null later.
    p.hasOwner = owner != nullptr;
    p.sceneLoad = CurrentSceneLoad();
    p.rewarded = rewarded;
    p.placement = placement;
    pending.push_back(std::move(p));
    return pending.back().id;
}

// Takes the first answer for a request; a repeated one, or one for an unknown id, does nothing.
// The callback does not run here, only in DeliverDue.
void SdkStandIn::Answer(uint64_t request, bool success) {
    for (Pending& p : pending) {
        if (p.id != request || p.answered) continue;
        p.answered = true;
        p.success = success;
        p.answeredFrame = Time::frameCount();
        Record({{"event", "ad_result"},
                {"type", p.rewarded ? "rewarded" : "interstitial"},
                {"placement", p.placement},
                {"success", success}});
        return;
    }
}

// With an owner only its lifetime counts, and a scene change does not matter. Without one, a
// request made at scene load 3 is dropped once the count is 4.
bool SdkStandIn::OwnerGone(const Pending& p) const {
    if (p.hasOwner) return !p.owner;
    return CurrentSceneLoad() != p.sceneLoad;
}

void SdkStandIn::DeliverDue() {
    if (pending.empty()) return;
    const int64_t frame = Time::frameCount();
    for (Pending& p : pending) {
        // Strictly earlier, so a request answered inside its own Show call does not call back in
        // that frame: answered in frame 10, it is delivered in frame 11 at the soonest.
        if (p.answered && p.answeredFrame < frame) {
            due.push_back(std::move(p));
            // Marks the moved-from entry for the erase below, once the walk over the list is
            // finished.
            p.id = 0;
        }
    }
    if (due.empty()) return;
    std::erase_if(pending, [](const Pending& p) { return p.id == 0; });
    // A callback may ask for the next ad: it lands in `pending`, not in the list being walked.
    for (Pending& p : due) {
        if (!p.onDone) continue;
        // Checked right before each call, because an earlier callback in this loop may have
        // destroyed the owner or changed the scene.
        if (OwnerGone(p)) {
            Log::Debug("Sdk", "answer for \"" + p.placement + "\" dropped: its owner is gone");
            continue;
        }
        p.onDone(p.success);
    }
    due.clear();
}

// ---- analytics ----

void SdkStandIn::GameStarted(std::string_view levelNumber, int coinBalance, int reviveLevel, int speedLevel,
                             std::string_view skinUsed) {
    // Raised before recording, so the record includes this start: after 4 earlier ones it carries
    // 5. AnalyticsLog::Open reads that number back at the next launch, and GameFinished repeats
    // it.
    ++gameCount;
    Record({{"event", "game_start"},
            {"level", levelNumber},
            {"game_count", gameCount},
            {"properties",
             {{"coin_balance", coinBalance},
              {"revive_level", reviveLevel},
              {"speed_level", speedLevel},
              {"skin_used", skinUsed}}}});
}

void SdkStandIn::GameFinished(bool success, int score, std::string_view levelNumber, int coinEarned,
                              int coinEarnedMultiplier, int nbDeath, int nearMiss) {
    Record({{"event", "game_finish"},
            {"level", levelNumber},
            {"level_complete", success},
            {"score", score},
            {"game_count", gameCount},
            {"properties",
             {{"coin_earned", coinEarned},
              {"coin_earned_multiplier", coinEarnedMultiplier},
              {"number_deaths", nbDeath},
              {"number_near_miss", nearMiss}}}});
}

void SdkStandIn::CustomEvent(std::string_view name,
                             const std::vector<std::pair<std::string, std::string>>& parameters) {
    nlohmann::json properties = nlohmann::json::object();
    // When a key is repeated, its last value stays.
    for (const auto& [key, value] : parameters) properties[key] = value;
    Record({{"event", "custom"}, {"name", name}, {"properties", std::move(properties)}});
}

void SdkStandIn::SendEvent(std::string_view name, const SdkProperties& properties, std::string_view eventType,
                           const std::vector<std::string>& providers) {
    nlohmann::json props = nlohmann::json::object();
    for (const auto& [key, value] : properties) props[key] = ToJson(value);
    nlohmann::json record = {{"event", "custom"}, {"name", name}, {"properties", std::move(props)}};
    // Event type and providers are left out of the record when empty.
    if (!eventType.empty()) record["type"] = eventType;
    if (!providers.empty()) record["providers"] = providers;
    Record(std::move(record));
}

// Every analytics record passes through here. The listener gets it with its time stamp, after the
// append, and also when the log could not be opened.
void SdkStandIn::Record(nlohmann::json record) {
    record["time"] = UtcTimestamp();
    analyticsLog.Append(record);
    if (onRecord) onRecord(record);
}

// ---- remote settings ----

bool SdkStandIn::IsInitialized() {
    SdkPump::Ensure();  // initialisation runs on the pump's frames
    return initialized;
}

Subscription SdkStandIn::SubscribeInitialized(std::function<void()> callback) {
    SdkPump::Ensure();
    return initializedEvent.Subscribe(std::move(callback));
}

// Gives nullptr until initialisation ends, even though the file may be loaded already. The pointer
// leads into remoteSettings, so it must not be kept across a call that replaces the document.
const nlohmann::json* SdkStandIn::RemoteSettingsItem(std::string_view type) {
    if (!initialized) return nullptr;
    auto it = remoteSettings.find(std::string(type));
    return it == remoteSettings.end() ? nullptr : &*it;
}

std::optional<std::string> SdkStandIn::CohortName() {
    if (!initialized) return std::nullopt;
    auto it = remoteSettings.find("cohort");
    // A cohort that is not a string counts as no cohort.
    if (it == remoteSettings.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// ---- the frame ----

void SdkStandIn::Update(float realDeltaSeconds) {
    // A negative or non-finite step counts as 0, so the timers never run backwards.
    const float dt = std::isfinite(realDeltaSeconds) ? std::max(0.0f, realDeltaSeconds) : 0.0f;
    if (!initialized) {
        // A delay of 1 second at 0.25 seconds a frame ends in the fourth update.
        initDelay -= dt;
        if (initDelay <= 0.0f) {
            // Set before the event goes out, so subscribers can already read the remote settings
            // and the cohort.
            initialized = true;
            Record({{"event", "sdk_initialized"}});
            initializedEvent.Invoke();
        }
    }
    // Answers given in Tick carry the current frame number, so DeliverDue passes over them now and
    // hands out those from earlier frames.
    Tick(dt);
    DeliverDue();
}

}  // namespace holdrun
