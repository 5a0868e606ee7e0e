#pragma once
// The main menu's level map over the waiting level: a strip of level cards centred on the level
// about to be played, built around it and added on demand as the strip moves. A card shows its
// track's picture, its number and stars, a lock past the levels reached, or a boss's colours. A tap
// on an unlocked card other than the waiting one restarts the game scene with that level; a locked
// card can be played once for a rewarded video.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/scene/Texture2D.h"
#include "platform/ui/RectTransform.h"

namespace holdrun {

class ClipPlayer;
class GameObject;
class LevelButtonScript;
class LevelScroller;

struct BossSprite {
    std::string name;  // as the boss records name their card picture
    std::shared_ptr<Texture2D> texture;
};

class MainMenuManager final : public ComponentOf<MainMenuManager> {
  public:
    static inline Handle<MainMenuManager> mainMenuManager;

    // ---- settings ----
    bool mainScene = false;  // a menu-only scene: no return to the loading scene
    Handle<LevelScroller> scroller;
    Handle<RectTransform> levelContentRect;  // the strip
    Handle<RectTransform> firstLevelRect;    // the card of level 1, the template of the others
    float interLevelButtonX = 230.0f;
    // Pictures by track index, with their offsets and zooms inside the card's frame.
    std::vector<std::shared_ptr<Texture2D>> levelSprites;
    std::vector<glm::vec2> levelImagePoss;
    std::vector<float> levelImageScales;
    std::vector<BossSprite> bossSprites;
    glm::vec4 bossBackColor{0.55f, 0.16f, 0.22f, 1.0f};
    glm::vec4 lastLevelColor{1.0f, 0.84f, 0.25f, 1.0f};
    Handle<GameObject> gemCounter;
    Handle<GameObject> shopButton;
    Handle<GameObject> settingsPanel;
    Handle<ClipPlayer> cloudsAnimations;  // plays "CloudClose" before a scene load

    // ---- state ----
    int levelIndex = 1;  // "Level": the levels below it are won
    int cycledLevel = 1;
    int savedLevel = 1;
    int trueSavedLevel = 1;  // the waiting level
    bool levelForAds = true;
    int cycledLevelIndex = 1;  // the picture index of the last card added
    int startGemCount = 0;
    bool showSettings = true;
    bool rewardedVideosAreReady = false;
    bool leavingB = false;
    int minLevelButton = 1;
    int maxLevelButton = 1;
    // The strip's x is 0 with this level's card in the middle, so positions stay small and exact
    // however far the player has come.
    int originLevel = 1;
    glm::vec2 firstCardPos{0.0f};    // where the template stood: the middle of the strip
    glm::vec2 firstButtonPos{0.0f};  // where the last card was placed
    Handle<LevelButtonScript> selectedLevelButtonScript;
    Handle<LevelButtonScript> pressedThisFrame;  // becomes the selection at the end of the frame
    // By level number: levels 1 to 4, and those the strip has come near (never every level below the
    // waiting one, which may be far along).
    std::map<int, Handle<GameObject>> levelButtonsGO;
    std::vector<Handle<GameObject>> tryForFreeButtons;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void Awake() override;
    void Start() override;

    // ---- ticks ----
    void Update() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;

    // ---- operations ----
    void SetLevelButton(LevelButtonScript& button) { pressedThisFrame = &button; }
    void LoadLevel(int thisTrueLevelIndex, int thisCycledLevelIndex, LevelButtonScript& pressedButton);
    void LoadLevelForAd(int trueLevelIndex, int cycledLevelIndex, LevelButtonScript& pressedButton);
    void LoadShopScene();
    void SetSettingsButton();

    // The card of level `n`, or null when it has not been made.
    GameObject* Card(int n) const;
    // How many stars a level's card shows: the stored best, read into 0..3.
    static int StarsShown(int level);

  private:
    void DressFirstCard();
    void AddLevelButton(int n);
    glm::vec2 CardPosition(int n) const;
    void UpdateVisibleWindow();
    void SetPicture(GameObject& card, int n, int pictureIndex, bool boss, const std::string& bossSprite,
                    const glm::vec2& bossPos, const glm::vec2& bossScale);
    void OnScrollingStarted();
    void ClearSelection();
    void LeaveFor(int buildIndex);

    Routine CheckForRewardedVideos();
    Routine LoadSceneAfter(float seconds, int buildIndex);
};

}  // namespace holdrun
