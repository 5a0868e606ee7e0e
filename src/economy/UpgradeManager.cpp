/*
 * Sells two upgrades, running speed and revive time, for gems or for a rewarded video, and keeps
 * their menu buttons in step with the balance. ForcedAwake reads the gems, checks the settings and
 * builds the value and price tables before the buttons are first refreshed. Purchase handles a
 * tap: it pays with gems or asks for a video, and both ways lead to Upgrade, which saves the new
 * level and refreshes both sides. Shared code takes an EUpgrade and reaches that side's fields
 * through SideOf. Once the race starts, raceStartedB keeps the buttons hidden.
 */
#include "economy/UpgradeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/data/SavedCount.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "play/SavedKeys.h"
#include "runner/PersScript.h"
#include "services/HapticManager.h"
#include "track/PlayersParentScript.h"

namespace holdrun {
namespace {

// A longer result is cut to fit the buffer. Infinite and NaN values print as words, which the
// warnings in SanitiseSettings rely on.
std::string OneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

void SetText(const Handle<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->text = value;
}

}  // namespace

void UpgradeManager::DescribeFields(FieldVisitor& v) {
    v.Setting("settings.speedUpgradesCount", settings.speedUpgradesCount);
    v.Setting("settings.minSpeedValue", settings.minSpeedValue);
    v.Setting("settings.minSpeedHumanScale", settings.minSpeedHumanScale);
    v.Setting("settings.maxSpeedHumanScale", settings.maxSpeedHumanScale);
    v.Setting("settings.minSpeedPrice", settings.minSpeedPrice);
    v.Setting("settings.maxSpeedPrice", settings.maxSpeedPrice);
    v.Setting("settings.reviveUpgradesCount", settings.reviveUpgradesCount);
    v.Setting("settings.minReviveTimeValue", settings.minReviveTimeValue);
    v.Setting("settings.maxReviveTimeValue", settings.maxReviveTimeValue);
    v.Setting("settings.minReviveTimePrice", settings.minReviveTimePrice);
    v.Setting("settings.maxReviveTimePrice", settings.maxReviveTimePrice);
    v.Setting("settings.maxSpeedLevel", settings.maxSpeedLevel);
    v.Reference("buttonTutorialBack", buttonTutorialBack);
    v.Reference("buttonTutorialHand", buttonTutorialHand);
    v.Reference("secondButtonTutorialHand", secondButtonTutorialHand);
    v.Reference("gemCounterMenuText", gemCounterMenuText);
    v.Reference("gemCounterMenuGO", gemCounterMenuGO);
    v.Reference("canvasCamera", canvasCamera);
    v.Reference("speedUpgradeButton", speedUpgradeButton);
    v.Reference("speedUpgradeAnimation", speedUpgradeAnimation);
    v.Reference("speedCostText", speedCostText);
    v.Reference("speedValueText", speedValueText);
    v.Reference("speedGemsParent", speedGemsParent);
    v.Reference("speedAdsParent", speedAdsParent);
    v.Reference("speedMaxedParent", speedMaxedParent);
    v.Reference("reviveTimeUpgradeButton", reviveTimeUpgradeButton);
    v.Reference("reviveTimeAnimation", reviveTimeAnimation);
    v.Reference("reviveCostText", reviveCostText);
    v.Reference("reviveValueText", reviveValueText);
    v.Reference("reviveGemsParent", reviveGemsParent);
    v.Reference("reviveAdsParent", reviveAdsParent);
    v.Reference("reviveMaxedParent", reviveMaxedParent);
    v.Reference("holdTutorialGO", holdTutorialGO);
    v.State("level", level);
    v.State("gemCount", gemCount);
    v.State("gemsSpent", gemsSpent);
    v.State("rewardedVideosAreReady", rewardedVideosAreReady);
    v.State("adsCalled", adsCalled);
    v.State("maxSpeedValue", maxSpeedValue);
    v.State("thisWorldSpeed", thisWorldSpeed);
    v.State("reviveTimeLevel", reviveTimeLevel);
    v.State("revivePrice", revivePrice);
    v.State("reviveTimeAdWatched", reviveTimeAdWatched);
    v.State("speedLevel", speedLevel);
    v.State("speedPrice", speedPrice);
    v.State("speedAdWatched", speedAdWatched);
    v.State("raceStartedB", raceStartedB);
    v.State("celebrationSerial", celebrationSerial);
}

// Can be called with no manager about: the world then runs at the plain speed of 1.
float UpgradeManager::WorldSpeed() {
    const UpgradeManager* m = upgradeManager.Get();
    return m ? m->thisWorldSpeed : 1.0f;
}

// ---------------------------------------------------------------- tables

std::vector<float> UpgradeManager::FallingValues(int count, float minValue, float maxValue) {
    // `count` is the number of steps, so the table has one value more, from the maximum at level 0
    // downwards. With count 4, minimum 1 and maximum 3 the step is 0.5 and the values are 3, 2.5,
    // 2, 1.5, 1.
    if (count < 0) return {};
    if (count == 0) return {maxValue};
    std::vector<float> values;
    values.reserve(static_cast<size_t>(count) + 1);
    const float step = (maxValue - minValue) / static_cast<float>(count);
    for (int i = 0; i <= count; ++i) values.push_back(maxValue - static_cast<float>(i) * step);
    return values;
}

// The mirror of FallingValues, starting at the minimum: count 4 from 1 to 2 gives 1, 1.25, 1.5,
// 1.75, 2.
std::vector<float> UpgradeManager::RisingValues(int count, float minValue, float maxValue) {
    if (count < 0) return {};
    if (count == 0) return {minValue};
    std::vector<float> values;
    values.reserve(static_cast<size_t>(count) + 1);
    const float step = (maxValue - minValue) / static_cast<float>(count);
    for (int i = 0; i <= count; ++i) values.push_back(minValue + static_cast<float>(i) * step);
    return values;
}

// Gives exactly `count` prices, one fewer than the value tables hold, evenly spread with both ends
// included and rounded down. Four prices from 100 to 200 are 100, 133, 166, 200.
std::vector<int> UpgradeManager::Prices(int count, int minPrice, int maxPrice) {
    if (count < 1) return {};
    std::vector<int> prices;
    prices.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // One price has no span to spread over: it is the minimum.
        const double t = count == 1 ? 0.0 : std::clamp(double(k) / double(count - 1), 0.0, 1.0);
        // The difference is taken in int; it cannot overflow while neither price is negative,
        // which SanitiseSettings sees to for the settings.
        const double p = std::floor(double(minPrice) + double(maxPrice - minPrice) * t);
        prices.push_back(static_cast<int>(std::clamp(p, 0.0, double(SavedCount::kMax))));
    }
    return prices;
}

// Rises in a straight line from 1 at level 1 to maxSpeedValue at maxSpeedLevel and stays there.
// With a top level of 11 and a top speed of 1.5, level 6 gives t = 5/10 and a speed of 1.25; level
// 0 is clamped to 1.
float UpgradeManager::WorldSpeedAt(int thisLevel, int maxSpeedLevel, float maxSpeedValue) {
    // A top level of 1 (or less) is reached at once.
    const float t =
        maxSpeedLevel <= 1
            ? 1.0f
            : std::clamp(static_cast<float>(thisLevel - 1) / static_cast<float>(maxSpeedLevel - 1), 0.0f,
                         1.0f);
    return 1.0f + (maxSpeedValue - 1.0f) * t;
}

// ---------------------------------------------------------------- set-up

void UpgradeManager::ForcedAwake(int thisLevel) {
    upgradeManager = this;
    level = thisLevel;
    gemCount = ReadGems();
    gemsSpent = 0;
    rewardedVideosAreReady = adsCalled = speedAdWatched = reviveTimeAdWatched = raceStartedB = false;
    SetText(gemCounterMenuText, std::to_string(gemCount));
    Show(gemCounterMenuGO, true);
    maxSpeedValue = kMaxSpeedValue;
    // The order matters: the tables need checked settings and maxSpeedValue, the world speed needs
    // the checked maxSpeedLevel, and ForceStart at the end reads the tables.
    SanitiseSettings();
    BuildTables();
    Show(secondButtonTutorialHand, true);
    thisWorldSpeed = WorldSpeedAt(level, settings.maxSpeedLevel, maxSpeedValue);
    // The callback holds a handle instead of `this`, so a race that starts after the manager is
    // gone does nothing here.
    Handle<UpgradeManager> self(this);
    raceStart = GameManager::onGameStarted.Subscribe([self] {
        if (UpgradeManager* m = self.Get()) m->OnRaceStarted();
    });
    ForceStart();
}

void UpgradeManager::ForceStart() {
    for (EUpgrade kind : {EUpgrade::Speed, EUpgrade::ReviveTime}) {
        Side s = SideOf(kind);
        // Shown before the refresh, because PriceCheck may hide the button again while the
        // first-upgrade hint is pending.
        ShowButton(s, true);
        // No runner is passed, so this fills in the buttons only; the stored level reaches a
        // runner through UpdateSpeedInfo and UpdateReviveTimeInfo.
        Refresh(kind, nullptr);
    }
    Show(canvasCamera, true);
    StartRoutine(RewardedVideoPoll());
}

// Settings come checked from the content file; these catch what code or a tuning panel sets.
void UpgradeManager::SanitiseSettings() {
    const UpgradeSettings defaults;
    auto floatField = [](const char* name, float& value, float fallback) {
        // The finite test catches infinity, which would pass the comparison and spoil a whole
        // table.
        if (std::isfinite(value) && value > 0.0f) return;
        Log::Warning("Economy", std::string("upgrade setting ") + name + " is " + OneDecimal(value) +
                                    ", not a positive number; using " + OneDecimal(fallback));
        value = fallback;
    };
    auto intField = [](const char* name, int& value, int min, int fallback) {
        if (value >= min) return;
        Log::Warning("Economy", std::string("upgrade setting ") + name + " is " + std::to_string(value) +
                                    ", below " + std::to_string(min) + "; using " + std::to_string(fallback));
        value = fallback;
    };
    UpgradeSettings& s = settings;
    // A count of 0 is allowed: it gives a table of one value and no prices, so the button shows as
    // maxed.
    intField("speedUpgradesCount", s.speedUpgradesCount, 0, 0);
    intField("reviveUpgradesCount", s.reviveUpgradesCount, 0, 0);
    intField("maxSpeedLevel", s.maxSpeedLevel, 1, 1);
    intField("minSpeedPrice", s.minSpeedPrice, 0, defaults.minSpeedPrice);
    intField("maxSpeedPrice", s.maxSpeedPrice, 0, defaults.maxSpeedPrice);
    intField("minReviveTimePrice", s.minReviveTimePrice, 0, defaults.minReviveTimePrice);
    intField("maxReviveTimePrice", s.maxReviveTimePrice, 0, defaults.maxReviveTimePrice);
    floatField("minSpeedValue", s.minSpeedValue, defaults.minSpeedValue);
    floatField("minReviveTimeValue", s.minReviveTimeValue, defaults.minReviveTimeValue);
    floatField("maxReviveTimeValue", s.maxReviveTimeValue, defaults.maxReviveTimeValue);
    // Human scales may be zero or negative, so only a value that is not finite is handed to the
    // stricter check, which then replaces it with 0.
    if (!std::isfinite(s.minSpeedHumanScale)) floatField("minSpeedHumanScale", s.minSpeedHumanScale, 0.0f);
    if (!std::isfinite(s.maxSpeedHumanScale)) floatField("maxSpeedHumanScale", s.maxSpeedHumanScale, 0.0f);
}

void UpgradeManager::BuildTables() {
    const UpgradeSettings& s = settings;
    // Revive time falls as its level rises, while speed rises.
    reviveTimeValues = FallingValues(s.reviveUpgradesCount, s.minReviveTimeValue, s.maxReviveTimeValue);
    reviveTimePrices = Prices(s.reviveUpgradesCount, s.minReviveTimePrice, s.maxReviveTimePrice);
    speedValues = RisingValues(s.speedUpgradesCount, s.minSpeedValue, maxSpeedValue);
    speedPrices = Prices(s.speedUpgradesCount, s.minSpeedPrice, s.maxSpeedPrice);
    // Uses the same count as speedValues, so one level indexes both tables.
    speedHumanScales = RisingValues(s.speedUpgradesCount, s.minSpeedHumanScale, s.maxSpeedHumanScale);
}

int UpgradeManager::ReadGems() const {
    const int stored = Preferences::GetInt(keys::GemsCount, 0);
    const int gems = SavedCount::Read(keys::GemsCount, 0);
    // The corrected number is only returned, not written back; the stored one stays until the next
    // purchase with gems saves a balance.
    if (gems != stored)
        Log::Once(ELogLevel::Warning, "GemsCount out of range", "Economy",
                  "stored \"GemsCount\" " + std::to_string(stored) + " is outside 0.." +
                      std::to_string(SavedCount::kMax) + "; read as " + std::to_string(gems));
    return gems;
}

// ---------------------------------------------------------------- slowed bots

void UpgradeManager::CheckSlowLevel() {
    // 0 is what CancelSlowLevel stores and what a missing key reads as, so level 0 must not count
    // as a match.
    if (level != 0 && Preferences::GetInt(keys::LastSlowLevel, 0) == level) SlowDownBots();
}

void UpgradeManager::CancelSlowLevel() {
    Preferences::SetInt(keys::LastSlowLevel, 0);
}

void UpgradeManager::SetSlowLevel(int slowLevel) {
    Preferences::SetInt(keys::LastSlowLevel, slowLevel);
}

void UpgradeManager::SlowDownBots() {
    const PlayersParentScript* roster = PlayersParentScript::playersParentScript.Get();
    if (!roster) return;
    // Slot 0 is passed over and at most slots 1 and 2 are recalculated: five runners give an end
    // of 3, two give 2, and an empty roster skips the loop.
    const size_t end = std::min<size_t>(roster->persScripts.size(), 3);
    for (size_t slot = 1; slot < end; ++slot)
        if (PersScript* bot = roster->persScripts[slot].Get()) bot->RecalculateTargetSpeedMult();
}

// ---------------------------------------------------------------- refresh and price check

void UpgradeManager::UpdateSpeedInfo(PersScript& runner, bool /*triggerHealPS*/) {
    Refresh(EUpgrade::Speed, &runner);
}

void UpgradeManager::UpdateReviveTimeInfo(PersScript& runner, bool /*triggerHealPS*/) {
    Refresh(EUpgrade::ReviveTime, &runner);
}

// Brings one side up to date from its stored level: the level is clamped to the table, the value
// shown and given to the runner if there is one, and the button set to its price or to maxed.
// Levels are read from Preferences each time, so a new level must be saved before this is called.
void UpgradeManager::Refresh(EUpgrade kind, PersScript* runner) {
    Side s = SideOf(kind);
    const int stored = Preferences::GetInt(s.levelPref, 0);
    // An empty table gives a top of 0, which keeps the clamp's bounds in order.
    const int top = std::max(static_cast<int>(s.values.size()) - 1, 0);
    s.level = std::clamp(stored, 0, top);
    if (s.level != stored)
        Log::Once(ELogLevel::Warning, std::string(s.levelPref) + " outside the table", "Economy",
                  "stored \"" + std::string(s.levelPref) + "\" " + std::to_string(stored) +
                      " is outside the table 0.." + std::to_string(top) + "; using " +
                      std::to_string(s.level));
    if (!s.values.empty()) {
        const size_t l = static_cast<size_t>(s.level);
        // The number shown can differ from the one applied: speed shows its human scale, while the
        // runner gets the value from speedValues.
        SetText(s.valueText, OneDecimal(s.shownValues[l]));
        if (runner) {
            if (kind == EUpgrade::Speed)
                runner->SetNewSpeed(s.values[l], false);
            else
                runner->SetNewReviveTime(s.values[l], false);
        }
    }
    Button* button = s.button.Get();
    Graphic* graphic = button ? button->gameObject()->GetComponent<Graphic>() : nullptr;
    // prices[n] is the cost of reaching level n. With four prices, level 2 is open and costs
    // prices[3], while level 3 has no next price and shows as maxed.
    const bool open = s.level + 1 < static_cast<int>(s.prices.size());
    if (button) button->SetEnabled(open);
    if (graphic) graphic->SetEnabled(open);
    Show(s.maxedParent, !open);
    if (open) {
        // Must be set before PriceCheck, which makes its own Side and reads the price from there;
        // this works because a Side refers to the manager's fields.
        s.price = s.prices[static_cast<size_t>(s.level) + 1];
        PriceCheck(kind);
        SetText(s.costText, std::to_string(s.price));
        return;
    }
    SetPulse(s, false);
    Show(s.gemsParent, false);
    Show(s.adsParent, false);
}

// Chooses what an open button offers. With enough gems it pulses and shows the price; with too few
// it offers a video if one is ready and unused, or else shows the price and cannot be pressed.
// While the first-upgrade hint is pending, a button the player cannot afford is hidden altogether.
void UpgradeManager::PriceCheck(EUpgrade kind) {
    Side s = SideOf(kind);
    SetPulse(s, false);
    // A missing key reads as 1, so the hint is pending only where a 0 has been stored.
    const bool hintDone = Preferences::GetInt(keys::ButtonTutorialShown, 1) != 0;
    Button* button = s.button.Get();
    if (gemCount < s.price) {
        if (!hintDone) {
            ShowButton(s, false);
            return;
        }
        ShowButton(s, true);
        // Each side has its own adWatched, so using the video for speed leaves the one for revive
        // time on offer.
        const bool video = rewardedVideosAreReady && !s.adWatched;
        if (button) button->interactable = video;
        Show(s.adsParent, video);
        Show(s.gemsParent, !video);
        if (video) Sdk::Get().RewardedVideoButtonShown(s.placement);
        StartRoutine(HoldHintAfterPriceCheck());
        return;
    }
    if (!hintDone) SwitchButtonTutorialOn();
    ShowButton(s, true);
    SetPulse(s, true);
    if (button) button->interactable = true;
    Show(s.gemsParent, true);
    Show(s.adsParent, false);
    Show(holdTutorialGO, false);
}

void UpgradeManager::PriceCheckIfOpen(EUpgrade kind) {
    Side s = SideOf(kind);
    // A maxed side has no next price; PriceCheck would compare with the old one and bring the gem
    // or video label back.
    if (s.level + 1 < static_cast<int>(s.prices.size())) PriceCheck(kind);
}

// Asks before the first wait, so a video that is already loaded is offered at once. It then ends:
// rewardedVideosAreReady stays true until the next ForcedAwake.
Routine UpgradeManager::RewardedVideoPoll() {
    while (!Sdk::Get().IsRewardedVideoAvailable()) co_await WaitForSeconds(1.0f);
    rewardedVideosAreReady = true;
    // Both sides are checked again, since a button the player could not afford may now turn into a
    // video offer.
    PriceCheckIfOpen(EUpgrade::Speed);
    PriceCheckIfOpen(EUpgrade::ReviveTime);
}

Routine UpgradeManager::HoldHintAfterPriceCheck() {
    co_await WaitForSeconds(1.0f);
    // The poll may end after the race started; the hint is for the start screen only.
    if (!raceStartedB && level <= 6) Show(holdTutorialGO, true);
}

// ---------------------------------------------------------------- the first-upgrade hint

void UpgradeManager::SwitchButtonTutorialOn() {
    if (!raceStartedB) Show(buttonTutorialBack, true);
    Show(holdTutorialGO, false);
}

void UpgradeManager::SwitchButtonTutorialOff() {
    Show(buttonTutorialBack, false);
    Show(buttonTutorialHand, false);
    // From here on PriceCheck treats the hint as done, so a button that costs too much is shown
    // instead of hidden.
    Preferences::SetInt(keys::ButtonTutorialShown, 1);
}

// A hand whose parent is switched off counts as not showing, even if its own flag is on.
bool UpgradeManager::ButtonTutorialHandShowing() const {
    const GameObject* hand = buttonTutorialHand.Get();
    return hand && hand->activeInHierarchy();
}

// ---------------------------------------------------------------- purchases

void UpgradeManager::Purchase(EUpgrade kind) {
    Side s = SideOf(kind);
    if (s.level + 1 >= static_cast<int>(s.prices.size())) return;  // maxed: nothing left to buy
    // Unscaled time, so the pause between taps stays the same length when the game is slowed or
    // stopped.
    const TimeTicks now = Time::unscaledTimeTicks();
    if (now < s.nextTapTicks) return;
    // The store is the balance: gems saved since the scene started are not spent twice or lost.
    gemCount = ReadGems();
    // Redraws the button for the balance just read, so its look agrees with the branch taken
    // below.
    PriceCheck(kind);
    if (gemCount >= s.price) {
        // Only a purchase with gems starts the pause; a tap that buys nothing does not delay the
        // next one.
        s.nextTapTicks = now + Time::ToTicks(kRepeatTapSeconds);
        // Cannot go below zero because of the test above: 120 gems at a price of 50 leave 70. The
        // balance is saved before the upgrade is given.
        gemCount -= s.price;
        gemsSpent = SavedCount::Add(gemsSpent, s.price);
        Preferences::SetInt(keys::GemsCount, gemCount);
        ShowGemCount();
        Sdk::Get().SendEvent(s.analyticsEvent, {{"level_number", std::to_string(level)},
                                                {"game_count", Sdk::Get().GameCount()}});
        Upgrade(kind);
        return;
    }
    // adsCalled is shared by both sides, so one video at a time is requested; adWatched allows
    // each side a single one until ForcedAwake resets it.
    if (!rewardedVideosAreReady || adsCalled || s.adWatched) return;
    // Set before the request, so that a callback that comes straight away can clear it and is not
    // overwritten afterwards.
    adsCalled = true;
    Handle<UpgradeManager> self(this);
    Sdk::Get().ShowRewardedVideoFor(this, s.placement, [self, kind](bool success) {
        if (UpgradeManager* m = self.Get()) m->OnVideoDone(kind, success);
    });
}

void UpgradeManager::OnVideoDone(EUpgrade kind, bool success) {
    Side s = SideOf(kind);
    adsCalled = false;
    s.adWatched = true;  // a failed or skipped video is used up all the same
    if (!success) {
        // With adWatched now set, this turns the video offer back into a gem price.
        PriceCheckIfOpen(kind);
        return;
    }
    Sdk::Get().SendEvent(s.analyticsEvent,
                         {{"level_number", std::to_string(level)}, {"game_count", Sdk::Get().GameCount()}});
    // The video pays for this level, so the gem balance is not touched.
    Upgrade(kind);
}

// The common end of both ways to pay; the caller has already settled the cost. It does not check
// for the top level itself, so the side must still be open.
void UpgradeManager::Upgrade(EUpgrade kind) {
    Side s = SideOf(kind);
    // Comes before the refreshes below: with the hint still pending they would hide a button the
    // player can no longer afford.
    SwitchButtonTutorialOff();
    if (kind == EUpgrade::Speed) SlowDownBots();
    StartRoutine(Celebration(++celebrationSerial));
    HapticManager::HeavyHapticImpact();
    s.level += 1;
    // Refresh reads the level back from Preferences, so without this write it would restore the
    // old one.
    Preferences::SetInt(s.levelPref, s.level);
    // Stores the current level's number, so CheckSlowLevel slows the bots again when this same
    // level is played again, but not on another.
    if (kind == EUpgrade::Speed) SetSlowLevel(level);
    PersScript* player = PersScript::playerPersScript.Get();
    const EUpgrade other = kind == EUpgrade::Speed ? EUpgrade::ReviveTime : EUpgrade::Speed;
    Refresh(kind, player);
    // The other side is refreshed too, because the gems just spent may have put its price out of
    // reach.
    Refresh(other, player);
}

Routine UpgradeManager::Celebration(int serial) {
    co_await NextFrame();
    // Two upgrades in one frame start two routines, but only the one with the latest serial fires
    // the trigger, so the animation is not set off twice.
    if (serial != celebrationSerial) co_return;
    if (PersScript* player = PersScript::playerPersScript.Get())
        if (Animator* a = player->animator.Get()) a->SetTrigger("ReviveUpgradeT");
}

void UpgradeManager::OnRaceStarted() {
    // Set before the loop, because ShowButton reads it; refreshes during the race then cannot
    // bring the buttons back.
    raceStartedB = true;
    for (EUpgrade kind : {EUpgrade::Speed, EUpgrade::ReviveTime}) {
        Side s = SideOf(kind);
        ShowButton(s, false);
    }
    Show(canvasCamera, false);
    Show(buttonTutorialBack, false);
}

// ---------------------------------------------------------------- private helpers

UpgradeManager::Side UpgradeManager::SideOf(EUpgrade kind) {
    // The entries follow the order of Side's fields, and both lists must keep it. Several
    // neighbours share a type, so a swapped pair could compile unnoticed.
    if (kind == EUpgrade::Speed)
        return {kind,
                keys::SpeedUpgradeLevel,
                "rv_UpgradeSpeed",
                "upgrade_speed",
                speedValues,
                speedHumanScales,
                speedPrices,
                speedLevel,
                speedPrice,
                speedAdWatched,
                nextSpeedTapTicks,
                speedUpgradeButton,
                speedUpgradeAnimation,
                speedCostText,
                speedValueText,
                speedGemsParent,
                speedAdsParent,
                speedMaxedParent};
    // reviveTimeValues stands in twice, as the value applied and the value shown, because this
    // side has no separate scale for display.
    return {kind,
            keys::ReviveTimeLevel,
            "rv_UpgradeRevive",
            "upgrade_revive",
            reviveTimeValues,
            reviveTimeValues,
            reviveTimePrices,
            reviveTimeLevel,
            revivePrice,
            reviveTimeAdWatched,
            nextReviveTapTicks,
            reviveTimeUpgradeButton,
            reviveTimeAnimation,
            reviveCostText,
            reviveValueText,
            reviveGemsParent,
            reviveAdsParent,
            reviveMaxedParent};
}

void UpgradeManager::ShowGemCount() {
    const std::string text = std::to_string(gemCount);
    SetText(gemCounterMenuText, text);
    if (GameManager* gm = GameManager::gameManager.Get()) {
        // The game manager keeps its own starting count and text, so both are updated with the
        // menu; otherwise they would still hold the balance from before the purchase.
        gm->startGemCount = gemCount;
        gm->display.gemText = text;
    }
}

void UpgradeManager::SetPulse(Side& s, bool on) {
    ClipPlayer* pulse = s.animation.Get();
    if (!pulse) return;
    if (on) {
        // A pulse already running is left alone, so it does not jump back to its start.
        if (!pulse->IsPlaying()) pulse->Play();
        return;
    }
    pulse->Stop();
    pulse->transform()->SetLocalScale(glm::vec3(1.0f));  // the pose a stopped pulse would hold
}

void UpgradeManager::ShowButton(Side& s, bool visible) {
    // Takes the race into account for every caller: asking for a visible button after the start
    // still hides it.
    if (Button* b = s.button.Get()) b->gameObject()->SetActive(visible && !raceStartedB);
}

void UpgradeManager::Show(const Handle<GameObject>& object, bool visible) {
    // An empty handle is skipped, so a scene may leave out any of these objects.
    if (GameObject* o = object.Get()) o->SetActive(visible);
}

}  // namespace holdrun
