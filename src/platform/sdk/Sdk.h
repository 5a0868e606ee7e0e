#pragma once
// The ads and analytics service the game talks to. The desktop build and the tests plug in an
// implementation; until then a stand-in that offers no videos keeps every other feature working.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Event.h"

namespace holdrun {

class Object;

// Analytics property maps: string keys to integer or string values.
using SdkValue = std::variant<int, std::string>;
using SdkProperties = std::vector<std::pair<std::string, SdkValue>>;

class ISdk {
  public:
    virtual ~ISdk() = default;
    virtual bool IsRewardedVideoAvailable() = 0;
    // The callback comes later on the main thread, exactly once: true when the video was watched.
    virtual void ShowRewardedVideo(std::string_view placement, std::function<void(bool success)> onDone) = 0;
    virtual void ShowInterstitial(std::string_view placement) = 0;
    virtual void HideCrossPromo() = 0;
    virtual void GameStarted(std::string_view levelNumber, int coinBalance, int reviveLevel, int speedLevel,
                             std::string_view skinUsed) = 0;
    virtual void GameFinished(bool success, int score, std::string_view levelNumber, int coinEarned,
                              int coinEarnedMultiplier, int nbDeath, int nearMiss) = 0;
    virtual void CustomEvent(std::string_view name,
                             const std::vector<std::pair<std::string, std::string>>& parameters) = 0;
    virtual int GameCount() = 0;

    // Ads. A callback is dropped instead of called once its owner is destroyed; without an owner,
    // once the scene that asked has been unloaded.
    virtual bool IsInterstitialAvailable() { return false; }
    virtual void ShowRewardedVideoFor(const Object* owner, std::string_view placement,
                                      std::function<void(bool success)> onDone) {
        (void)owner;
        ShowRewardedVideo(placement, std::move(onDone));
    }
    // The completion carries no result; ignoreConditions skips the service's own pacing.
    virtual void ShowInterstitialFor(const Object* owner, std::string_view placement,
                                     std::function<void()> onComplete, bool ignoreConditions) {
        (void)owner;
        (void)onComplete;
        (void)ignoreConditions;
        ShowInterstitial(placement);
    }
    virtual void RewardedVideoButtonShown(std::string_view placement) { (void)placement; }
    virtual void ShowBanner() {}
    virtual void ShowPrivacyBanner() {}
    virtual void ShowCrossPromo() {}
    virtual bool IsChinaEdition() { return false; }
    // Whether privacy consent rules apply to this player (the privacy settings are offered only
    // then), answered on the main thread; and those settings, with a call when they close.
    virtual void AskConsentRulesApply(std::function<void(bool apply)> onAnswer) {
        if (onAnswer) onAnswer(false);
    }
    virtual void ShowPrivacySettings(std::function<void()> onClosed) {
        if (onClosed) onClosed();
    }

    // Analytics with typed values, an optional event type and provider list.
    virtual void SendEvent(std::string_view name, const SdkProperties& properties,
                           std::string_view eventType = {}, const std::vector<std::string>& providers = {}) {
        (void)name;
        (void)properties;
        (void)eventType;
        (void)providers;
    }

    // Remote settings and cohorts are there once the service has initialised.
    virtual bool IsInitialized() { return false; }
    // Called on the main thread when initialisation ends; not called for a service already initialised.
    [[nodiscard]] virtual Subscription SubscribeInitialized(std::function<void()> callback) {
        (void)callback;
        return {};
    }
    // The raw remote-settings item of a record type, or nullptr: the caller checks every field.
    virtual const nlohmann::json* RemoteSettingsItem(std::string_view type) {
        (void)type;
        return nullptr;
    }
    // False when there are no remote settings at all (the service reports why once).
    virtual bool HasRemoteSettings() { return false; }
    virtual std::optional<std::string> CohortName() { return std::nullopt; }

    // Once per frame on the main thread (SdkPump): timers, answers and callbacks.
    virtual void Update(float realDeltaSeconds) { (void)realDeltaSeconds; }
};

// Offers nothing and records nothing.
class NullSdk : public ISdk {
  public:
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo(std::string_view, std::function<void(bool)> onDone) override {
        pending.push_back(std::move(onDone));
    }
    void ShowInterstitial(std::string_view) override {}
    void HideCrossPromo() override {}
    void GameStarted(std::string_view, int, int, int, std::string_view) override {}
    void GameFinished(bool, int, std::string_view, int, int, int, int) override {}
    void CustomEvent(std::string_view, const std::vector<std::pair<std::string, std::string>>&) override {}
    int GameCount() override { return 0; }

  private:
    std::vector<std::function<void(bool)>> pending;  // never answered: no video is ever shown
};

// The process-wide service; the game reaches it through Sdk::Get().
class Sdk {
  public:
    static ISdk& Get();
    static void Set(std::unique_ptr<ISdk> sdk);  // nullptr restores the null stand-in
};

}  // namespace holdrun
