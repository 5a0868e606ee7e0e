/*
 * Builds the scrolling level map of the main menu and starts the level or shop picked there. Awake
 * reads the saved progress, dresses the scene's level 1 card as the template for the others and
 * hooks up the scroller; Update then shows the cards around the centred level and copies the
 * template for those not built yet. Positions are relative to originLevel, so the strip's x = 0
 * centres the saved level. A tap loads a level only while its card is still selected: LateUpdate
 * selects it and a drag clears it. Once Awake or LeaveFor has set leavingB, Update and the loading
 * calls do nothing more.
 */
#include "ui/MainMenuManager.h"

#include <algorithm>
#include <cmath>

#include "analytics/ABTests.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/data/SavedCount.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/BossLevelsHelper.h"
#include "play/GameManager.h"
#include "play/SavedKeys.h"
#include "play/TrackChoice.h"
#include "ui/LevelButtonScript.h"
#include "ui/LevelScroller.h"
#include "ui/SettingsScreen.h"
#include "ui/UIManager.h"

namespace holdrun {
namespace {

constexpr int kGameScene = 1;
constexpr int kShopScene = 2;
constexpr float kMinPictureScale = 1.1f;

Transform* Child(GameObject& card, std::string_view path) {
    return card.transform()->Find(path);
}

// A null transform is accepted here and in the two helpers below, so a card that lacks an optional
// child is simply left without that change.
void SetShown(Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}

// The image keeps its own opacity, so a veil stays a veil whatever its colour.
void Tint(Transform* t, const glm::vec4& color) {
    if (Image* img = t ? t->gameObject()->GetComponent<Image>() : nullptr)
        img->color = glm::vec4(glm::vec3(color), img->color.a);
}

void EnableImage(Transform* t, bool enabled) {
    if (Image* img = t ? t->gameObject()->GetComponent<Image>() : nullptr) img->SetEnabled(enabled);
}

Text* NumberText(GameObject& card) {
    Transform* t = Child(card, "Number");
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

// The card's own button ("Button", renamed "Button Level <n>" on a copy), not its free-try one.
LevelButtonScript* CardButton(GameObject& card) {
    for (Transform* t : card.transform()->GetChildren())
        if (t->gameObject()->GetName() != "Try For Free")
            if (auto* b = t->gameObject()->GetComponent<LevelButtonScript>()) return b;
    return nullptr;
}

LevelButtonScript* FreeTryButton(GameObject& card) {
    Transform* t = Child(card, "Try For Free");
    return t ? t->gameObject()->GetComponent<LevelButtonScript>() : nullptr;
}

// Click listeners belong to the object they were added to, so every card (a copy too) is wired here.
void Wire(LevelButtonScript* script, void (LevelButtonScript::*call)()) {
    Button* button = script ? script->thisButton.Get() : nullptr;
    if (!button) return;
    // Clearing first keeps it at one call per click if a card is wired again. The listener holds a
    // handle rather than the pointer, so a click after the script is gone does nothing.
    button->RemoveAllListeners();
    button->AddListener([h = Handle<LevelButtonScript>(script), call] {
        if (LevelButtonScript* s = h.Get()) (s->*call)();
    });
}

void WireCard(GameObject& card) {
    Wire(CardButton(card), &LevelButtonScript::LoadLevel);
    Wire(FreeTryButton(card), &LevelButtonScript::LoadLevelForAd);
}

void SetInteractable(GameObject& card, bool interactable) {
    if (LevelButtonScript* b = CardButton(card))
        if (Button* button = b->thisButton.Get()) button->interactable = interactable;
}

}  // namespace

void MainMenuManager::DescribeFields(FieldVisitor& v) {
    v.Setting("mainScene", mainScene);
    v.Reference("scroller", scroller);
    v.Reference("levelContentRect", levelContentRect);
    v.Reference("firstLevelRect", firstLevelRect);
    v.Setting("interLevelButtonX", interLevelButtonX);
    // Each entry gets its own name, such as levelImagePoss[0], and only as many are described as
    // the list holds at the time of the call.
    for (size_t i = 0; i < levelImagePoss.size(); ++i)
        v.Setting("levelImagePoss[" + std::to_string(i) + "]", levelImagePoss[i]);
    for (size_t i = 0; i < levelImageScales.size(); ++i)
        v.Setting("levelImageScales[" + std::to_string(i) + "]", levelImageScales[i]);
    v.Setting("bossBackColor", bossBackColor);
    v.Setting("lastLevelColor", lastLevelColor);
    v.Reference("gemCounter", gemCounter);
    v.Reference("shopButton", shopButton);
    v.Reference("settingsPanel", settingsPanel);
    v.Reference("cloudsAnimations", cloudsAnimations);
    v.State("levelIndex", levelIndex);
    v.State("cycledLevel", cycledLevel);
    v.State("savedLevel", savedLevel);
    v.State("trueSavedLevel", trueSavedLevel);
    v.State("levelForAds", levelForAds);
    v.State("cycledLevelIndex", cycledLevelIndex);
    v.State("startGemCount", startGemCount);
    v.State("showSettings", showSettings);
    v.State("rewardedVideosAreReady", rewardedVideosAreReady);
    v.State("leavingB", leavingB);
    v.State("minLevelButton", minLevelButton);
    v.State("maxLevelButton", maxLevelButton);
    v.State("originLevel", originLevel);
    v.State("firstCardPos", firstCardPos);
    v.State("firstButtonPos", firstButtonPos);
    v.Reference("selectedLevelButtonScript", selectedLevelButtonScript);
    v.Reference("pressedThisFrame", pressedThisFrame);
    for (auto& [level, card] : levelButtonsGO) v.Reference("levelButtonsGO", card);
    v.Reference("tryForFreeButtons", tryForFreeButtons);
}

// ---------------------------------------------------------------- set-up

void MainMenuManager::Awake() {
    // Without the loading scene the level controller goes back to it; nothing here is built.
    if (!ABTests::instance && !mainScene) {
        leavingB = true;
        return;
    }
    levelIndex = SavedCount::Read(keys::Level, 1);
    cycledLevel = Preferences::GetInt(keys::CycledLevel, 1);
    savedLevel = Preferences::GetInt(keys::CycledSavedLevel, 1);
    trueSavedLevel = SavedCount::Read(keys::TrueSavedLevel, 1);
    // A saved level no higher than the one reached is open without an ad, so a leftover ad flag is
    // dropped. With levelIndex 5, a saved level of 3 clears the flag and one of 8 leaves it alone.
    if (levelIndex >= trueSavedLevel) {
        levelForAds = false;
        Preferences::SetInt(keys::LevelForAds, 0);
    }
    mainMenuManager = this;
    startGemCount = SavedCount::Read(keys::GemsCount, 0);

    RectTransform* first = firstLevelRect.Get();
    if (!first || !levelContentRect) {
        // levelButtonsGO is still empty on this path, which makes UpdateVisibleWindow return at
        // once in every later tick.
        Log::Error("Main Menu", "the level map has no strip or no card of level 1; it stays empty");
        return;
    }
    originLevel = trueSavedLevel;
    // Read before the next line moves the card: the place it has in the scene becomes the centre
    // position that CardPosition measures from.
    firstCardPos = first->anchoredPosition();
    first->SetAnchoredPosition(CardPosition(1));
    levelButtonsGO = {{1, Handle<GameObject>(first->gameObject())}};
    // Must come before any AddLevelButton call, because each new card is a copy of this one.
    DressFirstCard();
    for (int n = 2; n <= 4; ++n) AddLevelButton(n);

    if (LevelScroller* s = scroller.Get()) {
        s->interButtonX = interLevelButtonX;
        s->onScrollingStarted = [this] { OnScrollingStarted(); };
        s->onDragPastThreshold = [this] {
            // Past the drag threshold the press no longer counts as a tap. With the selection
            // gone, LoadLevel refuses the click that may still follow.
            if (LevelButtonScript* selected = selectedLevelButtonScript.Get()) selected->DeselectButton();
            ClearSelection();
        };
        s->onReleased = [this] { ClearSelection(); };
        s->onSettled = [] {
            if (GameManager* gm = GameManager::gameManager.Get()) gm->levelScrolling = false;
        };
        // With originLevel 5 and a spacing of 300, card 1 lies at -1200 from the centre, so the
        // strip may move right by up to 1200.
        s->clampMaxX = interLevelButtonX * static_cast<float>(originLevel - 1);  // level 1 in the middle
        // JumpTo clamps and remembers the position, so it needs the spacing and clamp set above;
        // UpdateVisibleWindow in turn reads that position through NearestIndex.
        s->JumpTo(0.0f);
    }
    UpdateVisibleWindow();
}

void MainMenuManager::Start() {
    // Awake may already have decided to leave, in which case no map was built and no banners or
    // polling should begin.
    if (leavingB) return;
    ISdk& sdk = Sdk::Get();
    sdk.ShowBanner();
    sdk.ShowPrivacyBanner();
    sdk.ShowCrossPromo();
    Preferences::SetInt(keys::QuickRegeneration, 0);
    if (GameObject* g = gemCounter.Get()) g->SetActive(true);
    if (GameObject* s = shopButton.Get()) s->SetActive(true);
    StartRoutine(CheckForRewardedVideos());
}

void MainMenuManager::DressFirstCard() {
    GameObject* card = Card(1);
    if (!card) return;
    if (LevelButtonScript* b = CardButton(*card)) {
        b->MainMenuManager_ = this;
        b->trueLevelIndex = 1;
        b->cycledLevelIndex = 1;
    }
    if (LevelButtonScript* b = FreeTryButton(*card)) b->MainMenuManager_ = this;
    WireCard(*card);
    SetPicture(*card, 1, 1, false, {}, {}, {});
    if (Text* number = NumberText(*card)) number->text = "1";
    // Level 1 is the highest reached here, so its card may need the highlight. The copies do not
    // depend on these colours, since AddLevelButton tints each one itself.
    if (levelIndex == 1) {
        const glm::vec4 back = trueSavedLevel == 1 ? lastLevelColor : glm::vec4(1.0f);
        Tint(Child(*card, "Back"), back);
        Tint(Child(*card, "LevelBack"), back);
    }
    SetShown(Child(*card, "Stars"), false);  // the first level is the tutorial: no stars
}

// ---------------------------------------------------------------- ticks

void MainMenuManager::Update() {
    if (leavingB) return;
    UpdateVisibleWindow();
}

void MainMenuManager::LateUpdate() {
    // A press selects its card only after the strip has heard the same press (which clears it).
    if (pressedThisFrame) {
        selectedLevelButtonScript = pressedThisFrame;
        pressedThisFrame.Reset();
    }
}

void MainMenuManager::OnApplicationQuit() {
    if (leavingB) return;
    Preferences::SetInt(keys::QuickStart, 0);
    // Quitting moves the saved level back to the one reached, so after replaying level 3 with
    // level 5 reached the next session's map is centred on 5.
    Preferences::SetInt(keys::TrueSavedLevel, levelIndex);
    // The track index of the level reached, not its number: the level controller reads this key as an
    // index into the cycle.
    Preferences::SetInt(keys::CycledSavedLevel, cycledLevel);
    Preferences::SetInt(keys::ShowClouds, 1);
}

// ---------------------------------------------------------------- operations

void MainMenuManager::LoadLevel(int thisTrueLevelIndex, int thisCycledLevelIndex,
                                LevelButtonScript& pressedButton) {
    // The card of the saved level does nothing when tapped; only a different level is saved and
    // loaded from here.
    if (leavingB || thisTrueLevelIndex == trueSavedLevel) return;
    if (selectedLevelButtonScript.Get() != &pressedButton) return;  // the press became a drag
    Preferences::SetInt(keys::TrueSavedLevel, thisTrueLevelIndex);
    Preferences::SetInt(keys::CycledSavedLevel, thisCycledLevelIndex);
    LeaveFor(kGameScene);
}

void MainMenuManager::LoadLevelForAd(int trueLevelIndex, int cycledLevelIndex,
                                     LevelButtonScript& pressedButton) {
    if (leavingB || !rewardedVideosAreReady || selectedLevelButtonScript.Get() != &pressedButton) return;
    // The video ends some time later and the card may be gone by then, so the callback keeps a
    // handle and checks it.
    Handle<LevelButtonScript> button(&pressedButton);
    Sdk::Get().ShowRewardedVideoFor(this, "", [this, trueLevelIndex, cycledLevelIndex, button](bool success) {
        LevelButtonScript* b = button.Get();
        if (!success || !b) return;
        // The scroller's release hook may have cleared the selection while the video ran.
        // LoadLevel would then refuse the press, so the selection is put back first.
        selectedLevelButtonScript = button;
        Preferences::SetInt(keys::LevelForAds, 1);
        LoadLevel(trueLevelIndex, cycledLevelIndex, *b);
    });
}

void MainMenuManager::LoadShopScene() {
    if (leavingB) return;
    Preferences::SetInt(keys::AfterSkinLevel, 1);
    LeaveFor(kShopScene);
}

void MainMenuManager::SetSettingsButton() {
    if (SettingsScreen* s = UIManager::Find(UIManager::Settings, "Settings")) {
        s->OnSettingsButtonClicked();
    } else if (GameObject* panel = settingsPanel.Get()) {
        panel->SetActive(showSettings);
    }
    // The panel receives the value before the flip, so showSettings holds what the next press will
    // apply. It flips on the SettingsScreen path too, where its value is not used.
    showSettings = !showSettings;
}

GameObject* MainMenuManager::Card(int n) const {
    const auto found = levelButtonsGO.find(n);
    return found == levelButtonsGO.end() ? nullptr : found->second.Get();
}

int MainMenuManager::StarsShown(int level) {
    const std::string key = keys::Stars(level);
    const int stored = Preferences::GetInt(key, 0);
    if (stored < 0 || stored > 3) {
        // The key also identifies the message, so each level's bad value is reported separately.
        // Only the returned number is clamped; the stored one stays as it is.
        Log::Once(ELogLevel::Warning, key, "Main Menu",
                  "stored \"" + key + "\" = " + std::to_string(stored) + " lies outside 0..3; shown clamped");
        return std::clamp(stored, 0, 3);
    }
    return stored;
}

// ---------------------------------------------------------------- helpers

void MainMenuManager::AddLevelButton(int n) {
    GameObject* first = Card(1);
    if (!first) return;
    Transform* strip = first->transform()->parent();
    firstButtonPos = CardPosition(n);
    GameObject* card = Engine::Get().Instantiate(*first, strip);
    if (RectTransform* rect = card->GetComponent<RectTransform>()) rect->SetAnchoredPosition(firstButtonPos);
    std::string name = first->GetName();
    // Drops the template's own suffix, so a name ending in "_1" yields one ending in "_2" instead
    // of "_1_2".
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, "_1") == 0) name.resize(name.size() - 2);
    card->SetName(name + "_" + std::to_string(n));
    // The template is hidden whenever level 1 lies outside the visible window, and a copy made
    // then must still appear.
    card->SetActive(true);
    if (Text* number = NumberText(*card)) number->text = std::to_string(n);

    // The same rule as the level controller's, so a card shows the track its level plays.
    const int pictures = static_cast<int>(levelSprites.size());
    // In the first pass a card's place in the cycle is its level number.
    const int pictureIndex = TrackChoice::ForLevel(n, n, pictures);
    cycledLevelIndex = pictureIndex;

    BossCard boss;
    const BossLevelsHelper* bosses = BossLevelsHelper::bossLevelsHelper.Get();
    // Without a helper the card is an ordinary one. SetPicture ignores the boss values when
    // bossCard is false, so their content does not matter then.
    const bool bossCard = n < pictures && bosses && bosses->ChangePolaroids(boss, n);
    SetPicture(*card, n, pictureIndex, bossCard, boss.sprite, boss.spritePos, boss.spriteScale);

    levelButtonsGO[n] = card;
    for (LevelButtonScript* b : {CardButton(*card), FreeTryButton(*card)}) {
        if (!b) continue;
        b->MainMenuManager_ = this;
        b->trueLevelIndex = n;
        b->cycledLevelIndex = pictureIndex;
    }
    WireCard(*card);
    if (LevelButtonScript* b = CardButton(*card))
        b->gameObject()->SetName("Button Level " + std::to_string(n));

    Transform* back = Child(*card, "Back");
    Transform* levelBack = Child(*card, "LevelBack");
    // With levelIndex 5, cards up to 5 are open and card 6 is the first locked one.
    const bool locked = levelIndex < n;
    if (locked) {
        if (Text* number = NumberText(*card)) number->gameObject()->SetActive(false);
        // A locked card can still be the saved level if an ad opened it: with level 5 reached and
        // level 8 tried for an ad, card 8 gets the highlight.
        const glm::vec4 tint = levelForAds && n == trueSavedLevel ? lastLevelColor : glm::vec4(1.0f);
        Tint(back, tint);
        Tint(levelBack, tint);
        EnableImage(Child(*card, "Lock"), true);
        // CheckForRewardedVideos turns this image off on card 1, the template, so a locked copy
        // turns it on again for itself.
        EnableImage(levelBack, true);
        SetInteractable(*card, false);
        // Only the free-try buttons of locked cards are collected; CheckForRewardedVideos reveals
        // them once a video is available.
        if (Transform* freeTry = Child(*card, "Try For Free"))
            tryForFreeButtons.emplace_back(freeTry->gameObject());
    } else {
        SetInteractable(*card, true);
        const glm::vec4 tint = n == trueSavedLevel ? lastLevelColor : glm::vec4(1.0f);
        Tint(back, tint);
        Tint(levelBack, tint);
    }

    Transform* stars = Child(*card, "Stars");
    // This block has to follow the lock handling, because its tints and its interactable state
    // replace those set above. It returns before the star rating, which boss cards do not show.
    if (bossCard) {
        SetShown(stars, false);
        Tint(Child(*card, "Lock"), glm::vec4(1.0f));
        Transform* staff = Child(*card, "BossLevelStaff");
        SetShown(staff, true);
        const bool beaten = n < levelIndex;
        // Child 0 is shown while the boss is unbeaten and child 1 afterwards. A boss counts as
        // beaten once a later level is reached, so boss 5 needs levelIndex 6.
        if (staff && staff->childCount() >= 2) {
            SetShown(staff->GetChild(0), !beaten);
            SetShown(staff->GetChild(1), beaten);
        }
        if (beaten) {
            SetInteractable(*card, false);  // a beaten boss is not fought again
        } else {
            if (staff && staff->childCount() >= 1) Tint(staff->GetChild(0), bossBackColor);
            Tint(back, bossBackColor);
            Tint(levelBack, bossBackColor);
        }
        return;
    }
    if (!stars) return;
    SetShown(stars, true);
    const int shown = StarsShown(n);
    // The children serve as a row of stars: a rating of 2 shows children 0 and 1 and hides the
    // rest.
    for (int i = 0; i < stars->childCount(); ++i) SetShown(stars->GetChild(i), i < shown);
}

void MainMenuManager::SetPicture(GameObject& card, int n, int pictureIndex, bool boss,
                                 const std::string& bossSprite, const glm::vec2& bossPos,
                                 const glm::vec2& bossScale) {
    Transform* mask = Child(card, "Main Image Mask");
    if (!mask || mask->childCount() < 2) return;
    Transform* picture = mask->GetChild(1);
    picture->gameObject()->SetName("Main Image Level " + std::to_string(n));
    Image* img = picture->gameObject()->GetComponent<Image>();
    if (!img) return;
    // An index past the end of a list falls back to no texture, no offset or a scale of 1, so the
    // three lists may differ in length.
    const size_t i = static_cast<size_t>(std::max(pictureIndex, 0));
    std::shared_ptr<Texture2D> texture = i < levelSprites.size() ? levelSprites[i] : nullptr;
    glm::vec2 pos = i < levelImagePoss.size() ? levelImagePoss[i] : glm::vec2(0.0f);
    glm::vec2 scale(i < levelImageScales.size() ? levelImageScales[i] : 1.0f);
    if (boss) {
        for (const BossSprite& s : bossSprites)
            if (s.name == bossSprite) texture = s.texture;
        pos = bossPos;
        scale = bossScale;
    } else if (n > 1) {
        // Cards after the first are zoomed to at least kMinPictureScale, so a configured 1.0
        // becomes 1.1. Level 1 keeps its configured scale, and a boss picture uses the helper's
        // values unchanged.
        scale = glm::vec2(std::max(scale.x, kMinPictureScale));
    }
    img->texture = std::move(texture);
    // The frame is the mask: a zoom and an offset show through it as a smaller window on the texture,
    // so a picture never spills over its card.
    const glm::vec2 zoom = glm::max(scale, glm::vec2(0.01f));
    const glm::vec2 size = 1.0f / zoom;
    const RectTransform* maskRect = mask->gameObject()->GetComponent<RectTransform>();
    const glm::vec2 frame = maskRect ? maskRect->sizeDelta() : glm::vec2(1.0f);
    // For a scale of 1.25, a frame 200 wide and an offset of 10, the window is 0.8 wide and would
    // start at 0.1. The shift is 10 / 250 = 0.04, so it starts at 0.06 and the picture appears
    // moved to the right. The clamp keeps the start within 0 to 0.2, so the window never leaves
    // the texture.
    const glm::vec2 shift = pos / glm::max(frame * zoom, glm::vec2(1.0f));
    const glm::vec2 origin = glm::clamp((1.0f - size) * 0.5f - shift, glm::vec2(0.0f), 1.0f - size);
    img->uvRect = {origin.x, origin.y, size.x, size.y};
}

glm::vec2 MainMenuManager::CardPosition(int n) const {
    // With originLevel 5 and a spacing of 300, card 5 sits on firstCardPos, card 6 at +300 and
    // card 1 at -1200. originLevel must therefore stay fixed once cards have been placed.
    return firstCardPos + glm::vec2(interLevelButtonX * static_cast<float>(n - originLevel), 0.0f);
}

void MainMenuManager::UpdateVisibleWindow() {
    const LevelScroller* s = scroller.Get();
    if (!s || levelButtonsGO.empty()) return;
    // NearestIndex counts from the origin and may be negative. With originLevel 5 and index 0 the
    // window is levels 3 to 8; near the start its lower end stops at 1.
    const int c = originLevel + s->NearestIndex();  // the centred level
    minLevelButton = std::max(c - 2, 1);
    maxLevelButton = std::max(c + 3, 1);
    // Existing cards are switched before new ones are built, so the map does not grow while it is
    // being walked. SetActive is called only on a change, as this runs every tick.
    for (auto& [n, handle] : levelButtonsGO)
        if (GameObject* card = handle.Get()) {
            const bool shown = n >= minLevelButton && n <= maxLevelButton;
            if (card->activeSelf() != shown) card->SetActive(shown);
        }
    // The window's last level gets its card once the strip moves on, as it always has.
    for (int n = minLevelButton; n < maxLevelButton; ++n)
        if (!levelButtonsGO.contains(n)) AddLevelButton(n);
}

void MainMenuManager::OnScrollingStarted() {
    ClearSelection();
    // The flag stays up from the press until the scroller's onSettled hook lowers it, so it covers
    // the coast after the release as well.
    if (GameManager* gm = GameManager::gameManager.Get()) gm->levelScrolling = true;
}

void MainMenuManager::ClearSelection() {
    selectedLevelButtonScript.Reset();
}

void MainMenuManager::LeaveFor(int buildIndex) {
    // Set first, so a second tap during the wait before the scene change cannot start another
    // load.
    leavingB = true;
    if (GameManager* gm = GameManager::gameManager.Get()) {
        gm->leavingB = true;  // no race starts behind the closing clouds
        gm->SetEnabled(false);
    }
    if (ClipPlayer* clouds = cloudsAnimations.Get()) clouds->Play("CloudClose");
    Preferences::SetInt(keys::ShowClouds, 1);
    StartRoutine(LoadSceneAfter(1.0f, buildIndex));
}

Routine MainMenuManager::CheckForRewardedVideos() {
    while (true) {
        // Asks once per second, first after a full second. When a video is available the routine
        // reveals the buttons and ends, so rewardedVideosAreReady then stays true for the rest of
        // this menu.
        co_await WaitForSeconds(1.0f);
        rewardedVideosAreReady = Sdk::Get().IsRewardedVideoAvailable();
        if (!rewardedVideosAreReady) continue;
        for (const Handle<GameObject>& h : tryForFreeButtons) {
            GameObject* button = h.Get();
            if (!button) continue;
            button->SetActive(true);
            // The padlock gives way to the free-try button, which sits directly under the card.
            // The card's own button stays locked, so the ad remains the way in.
            if (Transform* card = button->transform()->parent()) EnableImage(card->Find("Lock"), false);
        }
        if (GameObject* first = Card(1)) EnableImage(Child(*first, "LevelBack"), false);
        co_return;
    }
}

Routine MainMenuManager::LoadSceneAfter(float seconds, int buildIndex) {
    // The delay leaves the cloud clip started by LeaveFor a second on screen before the scene is
    // replaced.
    co_await WaitForSeconds(seconds);
    Engine::Get().LoadScene(buildIndex);
}

}  // namespace holdrun
