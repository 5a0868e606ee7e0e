#pragma once
// Speed and revive-time upgrades bought with gems, or once per scene with a rewarded video when
// the gems fall short. The tables are generated at level start from the settings; the upgrade
// buttons of the start screen call the click operations here and show what the price check
// decides. Also holds the world speed of the level (the bots' and obstacles' speed factor), slows
// the bots on a retry after a speed purchase, and drives the first-upgrade hint.
#include <string>
#include <string_view>
#include <vector>

#include "economy/UpgradeSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/NotCopied.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace holdrun {

class Button;
class ClipPlayer;
class PersScript;
class Text;

enum class EUpgrade { Speed, ReviveTime };

class UpgradeManager final : public ComponentOf<UpgradeManager> {
  public:
    static inline Handle<UpgradeManager> upgradeManager;
    static constexpr float kMaxSpeedValue = 1.25f;
    // A second tap this soon after a purchase is the same tap (a double click buys once).
    static constexpr float kRepeatTapSeconds = 0.3f;

    // ---- settings (filled by the scene) ----
    UpgradeSettings settings;
    Handle<GameObject> buttonTutorialBack;
    Handle<GameObject> buttonTutorialHand;
    Handle<GameObject> secondButtonTutorialHand;
    Handle<Text> gemCounterMenuText;
    Handle<GameObject> gemCounterMenuGO;
    Handle<GameObject> canvasCamera;  // what shows the upgrade panel; hidden when the race starts
    Handle<Button> speedUpgradeButton;
    Handle<ClipPlayer> speedUpgradeAnimation;  // the pulse
    Handle<Text> speedCostText;
    Handle<Text> speedValueText;
    Handle<GameObject> speedGemsParent;
    Handle<GameObject> speedAdsParent;
    Handle<GameObject> speedMaxedParent;
    Handle<Button> reviveTimeUpgradeButton;
    Handle<ClipPlayer> reviveTimeAnimation;
    Handle<Text> reviveCostText;
    Handle<Text> reviveValueText;
    Handle<GameObject> reviveGemsParent;
    Handle<GameObject> reviveAdsParent;
    Handle<GameObject> reviveMaxedParent;

    // ---- state ----
    int level = 1;
    int gemCount = 0;
    int gemsSpent = 0;  // on upgrades in this scene
    bool rewardedVideosAreReady = false;
    bool adsCalled = false;
    float maxSpeedValue = kMaxSpeedValue;
    float thisWorldSpeed = 1.0f;
    std::vector<float> reviveTimeValues;
    std::vector<int> reviveTimePrices;
    int reviveTimeLevel = 0;
    int revivePrice = 0;
    bool reviveTimeAdWatched = false;
    std::vector<float> speedValues;
    std::vector<float> speedHumanScales;
    std::vector<int> speedPrices;
    int speedLevel = 0;
    int speedPrice = 0;
    bool speedAdWatched = false;
    Handle<GameObject> holdTutorialGO;  // handed over by the level controller while the hint hand shows
    bool raceStartedB = false;

    void DescribeFields(FieldVisitor& v) override;

    // The world speed factor of the running level; 1 without an upgrade manager.
    static float WorldSpeed();

    // ---- set-up ----
    void Awake() override { upgradeManager = this; }
    void ForcedAwake(int thisLevel);
    void ForceStart();

    // ---- operations ----
    void CheckSlowLevel();
    void CancelSlowLevel();
    void SetSlowLevel(int slowLevel);
    void SlowDownBots();
    void UpdateSpeedInfo(PersScript& runner, bool triggerHealPS);
    void UpdateReviveTimeInfo(PersScript& runner, bool triggerHealPS);
    void SwitchButtonTutorialOn();
    void SwitchButtonTutorialOff();
    bool ButtonTutorialHandShowing() const;

    // ---- event handlers (the upgrade buttons) ----
    void OnSpeedUpgradeButtonClicked() { Purchase(EUpgrade::Speed); }
    void OnReviveTimeUpgradeButtonClicked() { Purchase(EUpgrade::ReviveTime); }

    // The table generation, for any counts: a count of 0 or 1 and a top level of 1 give tables
    // and a factor without a division by zero.
    static std::vector<float> FallingValues(int count, float minValue, float maxValue);
    static std::vector<float> RisingValues(int count, float minValue, float maxValue);
    static std::vector<int> Prices(int count, int minPrice, int maxPrice);
    static float WorldSpeedAt(int thisLevel, int maxSpeedLevel, float maxSpeedValue);

  private:
    // One upgrade's fields, so the two upgrades share every step.
    struct Side {
        EUpgrade kind;
        std::string_view levelPref;
        std::string_view placement;
        std::string_view analyticsEvent;
        const std::vector<float>& values;
        const std::vector<float>& shownValues;
        const std::vector<int>& prices;
        int& level;
        int& price;
        bool& adWatched;
        TimeTicks& nextTapTicks;
        Handle<Button>& button;
        Handle<ClipPlayer>& animation;
        Handle<Text>& costText;
        Handle<Text>& valueText;
        Handle<GameObject>& gemsParent;
        Handle<GameObject>& adsParent;
        Handle<GameObject>& maxedParent;
    };
    Side SideOf(EUpgrade kind);

    void SanitiseSettings();
    void BuildTables();
    void Refresh(EUpgrade kind, PersScript* runner);
    void PriceCheck(EUpgrade kind);
    void PriceCheckIfOpen(EUpgrade kind);
    int ReadGems() const;
    void Purchase(EUpgrade kind);
    void Upgrade(EUpgrade kind);
    void OnVideoDone(EUpgrade kind, bool success);
    void OnRaceStarted();
    void ShowGemCount();
    void SetPulse(Side& s, bool on);
    void ShowButton(Side& s, bool visible);
    static void Show(const Handle<GameObject>& object, bool visible);

    Routine RewardedVideoPoll();
    Routine HoldHintAfterPriceCheck();
    Routine Celebration(int serial);

    int celebrationSerial = 0;  // a newer celebration replaces the pending one
    TimeTicks nextSpeedTapTicks = 0;
    TimeTicks nextReviveTapTicks = 0;
    NotCopied<Subscription> raceStart;
};

}  // namespace holdrun
