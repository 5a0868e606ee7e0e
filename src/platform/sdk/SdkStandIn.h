#pragma once
// What the desktop stand-in and the scripted double share: initialisation after a delay, remote
// settings from a local document, the game count, analytics appended to a JSON-lines log, and the
// queue that hands ad answers back on the main thread in a later frame, exactly once. Subclasses
// decide only how an ad request is answered.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/Sdk.h"

namespace holdrun {

class SdkStandIn : public ISdk {
  public:
    explicit SdkStandIn(float initDelaySeconds);
    ~SdkStandIn() override;

    // Set-up, before the first frame.
    // The analytics log also holds the game count: it is the number of game starts it records.
    void OpenAnalyticsLog(const std::filesystem::path& file);
    // A file that is missing or not a JSON object leaves every record at its defaults.
    void LoadRemoteSettingsFile(const std::filesystem::path& file);
    void SetRemoteSettings(nlohmann::json document);
    void SetGameCount(int count) { gameCount = count; }
    // Whether privacy consent rules apply to the player; none do on the desktop.
    bool consentRulesApply = false;

    // ISdk.
    void ShowRewardedVideo(std::string_view placement, std::function<void(bool)> onDone) override;
    void ShowRewardedVideoFor(const Object* owner, std::string_view placement,
                              std::function<void(bool)> onDone) override;
    void ShowInterstitial(std::string_view placement) override;
    void ShowInterstitialFor(const Object* owner, std::string_view placement,
                             std::function<void()> onComplete, bool ignoreConditions) override;
    void RewardedVideoButtonShown(std::string_view placement) override;
    void AskConsentRulesApply(std::function<void(bool)> onAnswer) override;
    void HideCrossPromo() override;
    void ShowCrossPromo() override;
    void ShowBanner() override;
    void ShowPrivacyBanner() override;
    void GameStarted(std::string_view levelNumber, int coinBalance, int reviveLevel, int speedLevel,
                     std::string_view skinUsed) override;
    void GameFinished(bool success, int score, std::string_view levelNumber, int coinEarned,
                      int coinEarnedMultiplier, int nbDeath, int nearMiss) override;
    void CustomEvent(std::string_view name,
                     const std::vector<std::pair<std::string, std::string>>& parameters) override;
    void SendEvent(std::string_view name, const SdkProperties& properties, std::string_view eventType,
                   const std::vector<std::string>& providers) override;
    int GameCount() override { return gameCount; }
    bool IsInitialized() override;
    Subscription SubscribeInitialized(std::function<void()> callback) override;
    const nlohmann::json* RemoteSettingsItem(std::string_view type) override;
    bool HasRemoteSettings() override { return initialized && !remoteSettings.empty(); }
    std::optional<std::string> CohortName() override;
    void Update(float realDeltaSeconds) override;

    // Every analytics record also goes here (tests read what was sent).
    std::function<void(const nlohmann::json&)> onRecord;
    size_t pendingCount() const { return pending.size(); }

  protected:
    // The subclass answers each request exactly once through Answer, now or in a later frame.
    virtual void BeginRewardedVideo(uint64_t request, std::string_view placement) = 0;
    virtual void BeginInterstitial(uint64_t request, std::string_view placement, bool ignoreConditions) = 0;
    virtual void Tick(float realDeltaSeconds) { (void)realDeltaSeconds; }
    void Answer(uint64_t request, bool success);
    void Record(nlohmann::json record);

  private:
    struct Pending {
        uint64_t id = 0;
        std::function<void(bool)> onDone;
        Handle<Object> owner;
        bool hasOwner = false;
        int sceneLoad = 0;
        int64_t answeredFrame = 0;
        bool answered = false;
        bool success = false;
        bool rewarded = false;
        std::string placement;
    };
    uint64_t Enqueue(const Object* owner, std::string_view placement, bool rewarded,
                     std::function<void(bool)> onDone);
    void DeliverDue();
    bool OwnerGone(const Pending& p) const;

    std::vector<Pending> pending;
    std::vector<Pending> due;  // reused: delivering must not allocate once warmed up
    uint64_t nextId = 0;
    float initDelay = 0.0f;
    bool initialized = false;
    Event<> initializedEvent;
    nlohmann::json remoteSettings = nlohmann::json::object();
    AnalyticsLog analyticsLog;
    int gameCount = 0;
};

}  // namespace holdrun
