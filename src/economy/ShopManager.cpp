/*
 * Runs the shop screen: it dresses the preview runner, shows the name and unlock hint of the
 * previewed skin, and leads back to the game. Awake registers the instance that the skin buttons
 * call, and OnEnable sets the screen up once. From then on a tapped button drives ShowLockHint()
 * and ShowSkin(), while the selection itself is kept in SkinManager. Input is switched off and on
 * through SetInputEnabled(), and leaving goes through a delayed scene load.
 */
#include "economy/ShopManager.h"

#include "analytics/ABTests.h"
#include "economy/PersSkinScript.h"
#include "economy/ScrollScript.h"
#include "economy/ShopButtonScript.h"
#include "economy/SkinManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/data/Localization.h"
#include "platform/data/Preferences.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "play/SavedKeys.h"
#include "ui/LevelScroller.h"

namespace holdrun {
namespace {

constexpr int kLoadingScene = 0;
constexpr int kGameScene = 1;

void SetShown(const Handle<GameObject>& go, bool shown) {
    if (GameObject* o = go.Get()) o->SetActive(shown);
}

// The text's "{0}" replaced by `value`.
std::string Formatted(std::string_view text, int value) {
    // Only the first "{0}" is replaced, so "Level {0}" with 30 gives "Level 30"; text without it
    // stays as it is. The 3 is the placeholder's length.
    std::string s(text);
    if (const size_t at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, std::to_string(value));
    return s;
}

}  // namespace

void ShopManager::DescribeFields(FieldVisitor& v) {
    v.Reference("scrollScript", scrollScript);
    v.Reference("persAnimator", persAnimator);
    v.Reference("cloudsAnimations", cloudsAnimations);
    v.Reference("persSkinScript", persSkinScript);
    v.Reference("newSkinAnimation", newSkinAnimation);
    v.Reference("buttonsParent", buttonsParent);
    v.Reference("selectButton", selectButton);
    v.Reference("lockedButton", lockedButton);
    v.Reference("unlockAtLevelText", unlockAtLevelText);
    v.Reference("unlockAtLevel", unlockAtLevel);
    v.Reference("unlockTomorrow", unlockTomorrow);
    v.Reference("skinNameText", skinNameText);
    v.Reference("skinNameAnimation", skinNameAnimation);
    v.Reference("eventSystem", eventSystem);
    v.Setting("inputHoldSeconds", inputHoldSeconds);
    v.Setting("leaveSeconds", leaveSeconds);
    v.State("oldSkin", oldSkin);
    v.State("inputHeldB", inputHeldB);
    v.State("leavingB", leavingB);
    v.State("setUpB", setUpB);
}

// ---------------------------------------------------------------- set-up

void ShopManager::Awake() {
    // The shop needs what the loading scene sets up.
    if (!ABTests::instance) {
        // Returning here leaves shopManager unset, which makes OnEnable skip the whole set-up.
        Engine::Get().LoadScene(kLoadingScene);
        return;
    }
    // Buttons reach the shop through this handle, and their SelectThisSkin() does nothing while it
    // is empty.
    shopManager = this;
    if (SkinManager* skins = SkinManager::skinManager.Get()) skins->persAnimator = persAnimator;
}

void ShopManager::OnEnable() {
    if (setUpB || shopManager.Get() != this) return;
    setUpB = true;
    // This timer is what gives input back after the hold for a new skin below. It is started in
    // either case; without a new skin it just enables input again.
    StartRoutine(EnableInputAfter(inputHoldSeconds));
    if (SkinManager* skins = SkinManager::skinManager.Get()) {
        skins->ForceStart();
        // Read after ForceStart(), so oldSkin holds the name as that call leaves it.
        oldSkin = skins->skinName;
    }
    if (Preferences::GetInt(keys::NewSkin, 0) == 1) {
        // The boss's skin arrives: nothing can be tapped until it has been seen.
        if (ClipPlayer* clip = newSkinAnimation.Get()) {
            clip->gameObject()->SetActive(true);
            clip->Play();
        }
        SetInputEnabled(false);
        // Cleared at once, so the arrival plays on one visit only.
        Preferences::SetInt(keys::NewSkin, 0);
    }
    if (PersSkinScript* preview = persSkinScript.Get())
        preview->SwitchAccessoriesPresetOn(SkinManager::AppliedSkin());
}

void ShopManager::Start() {
    // After every button has taken its look, so the applied one is not previewed over it.
    ScrollScript* scroll = scrollScript.Get();
    // An empty previewOnOpen leaves the applied skin in view.
    if (previewOnOpen.empty() || !scroll) return;
    for (const Handle<ShopButtonScript>& h : scroll->shopButtonScripts)
        if (ShopButtonScript* b = h.Get(); b && b->skinPresetName == previewOnOpen) {
            // SelectThisSkin() changes the preview but does not scroll, so Focus() is needed to
            // bring the card to the middle.
            b->SelectThisSkin();
            scroll->Focus(b->Position());
        }
}

// ---------------------------------------------------------------- event handlers

void ShopManager::SaveSkin() {
    SkinManager* skins = SkinManager::skinManager.Get();
    if (!skins) return;
    const ShopButtonScript* selected = skins->selectedSkinButton.Get();
    // The select button hides for a locked skin; a tap that still reaches here applies nothing.
    if (!selected || selected->buttonIsLocked) return;
    if (ShopButtonScript* applied = skins->appliedSkinButton.Get()) applied->SaveSkinName();
    skins->SaveSkin();
}

void ShopManager::LoadNextScene() {
    // leavingB is not reset here, so repeated taps send one event and start one load.
    if (leavingB) return;
    leavingB = true;
    if (ClipPlayer* clouds = cloudsAnimations.Get()) clouds->Play("CloudClose");
    // Kept in the preferences so that the value outlasts this scene.
    Preferences::SetInt(keys::ShowClouds, 1);
    // The level controller lives in the game scene only: the level comes from the store.
    Sdk::Get().SendEvent("skin_shop_close",
                         {{"level_number", std::to_string(Preferences::GetInt(keys::Level, 1))},
                          {"game_count", Sdk::Get().GameCount()}});
    // The wait gives the cloud clip started above time to play before the scene changes.
    StartRoutine(LoadSceneAfter(leaveSeconds));
}

// ---------------------------------------------------------------- operations

void ShopManager::ShowSkin(const std::string& presetName, const std::string& displayName) {
    // The two names differ in use: displayName is only shown, while presetName is the key that
    // finds the accessories. Each part is skipped on its own if missing.
    if (Text* name = skinNameText.Get()) name->text = displayName;
    if (ClipPlayer* clip = skinNameAnimation.Get()) clip->Play();
    if (PersSkinScript* preview = persSkinScript.Get()) {
        preview->SwitchAccessoriesPresetOff();
        preview->SwitchAccessoriesPresetOn(presetName);
    }
}

// A locked skin shows exactly one hint, tomorrow or a level, and an unlocked one shows neither.
// The select button is only ever hidden here, so the caller must have decided beforehand whether
// to show it.
void ShopManager::ShowLockHint(bool locked, bool tomorrow, int level) {
    SetShown(lockedButton, false);
    SetShown(unlockTomorrow, locked && tomorrow);
    SetShown(unlockAtLevel, locked && !tomorrow);
    if (Text* atLevel = unlockAtLevelText.Get(); atLevel && locked && !tomorrow)
        atLevel->text = Formatted(Localization::Get("Shop.OpenAtLevel"), level);
    if (locked) SetShown(selectButton, false);
}

// A boss skin's own level wins over the one derived from the card's place. For position 4 the
// button passes 40, which is returned only if no entry of bossSkins has this name; the first
// matching entry counts.
int ShopManager::OpenLevelOf(const std::string& presetName, int byPosition) const {
    for (const BossSkin& boss : bossSkins)
        if (boss.presetName == presetName) return boss.level;
    return byPosition;
}

// The event system and the carousel strip are switched separately, so both must change together
// for taps and scrolling to stop and resume as one. inputHeldB mirrors the state even when either
// is missing.
void ShopManager::SetInputEnabled(bool enabled) {
    inputHeldB = !enabled;
    if (EventSystem* events = eventSystem.Get()) events->SetEnabled(enabled);
    if (ScrollScript* scroll = scrollScript.Get())
        if (LevelScroller* strip = scroll->scroller.Get()) strip->SetEnabled(enabled);
}

// ---------------------------------------------------------------- helpers

Routine ShopManager::EnableInputAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    SetInputEnabled(true);
}

// The seconds are passed by value, so the coroutine keeps its own copy across the wait.
Routine ShopManager::LoadSceneAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    Engine::Get().LoadScene(kGameScene);
}

}  // namespace holdrun
