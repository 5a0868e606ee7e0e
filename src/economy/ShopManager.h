#pragma once
// The skin shop (scene 2): the carousel of skin buttons, the preview runner wearing the skin
// looked at, the hints of a locked skin, apply and leave. Right after a boss win it plays the
// new-skin moment with the input held off.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace holdrun {

class Animator;
class ClipPlayer;
class EventSystem;
class LevelScroller;
class PersSkinScript;
class ScrollScript;
class Text;

class ShopManager final : public ComponentOf<ShopManager> {
  public:
    static inline Handle<ShopManager> shopManager;
    // A tester's choice (holdrun --skin): the skin looked at when the shop opens.
    static inline std::string previewOnOpen;

    // ---- settings ----
    Handle<ScrollScript> scrollScript;
    Handle<Animator> persAnimator;
    Handle<ClipPlayer> cloudsAnimations;
    Handle<PersSkinScript> persSkinScript;
    Handle<ClipPlayer> newSkinAnimation;
    Handle<GameObject> buttonsParent;
    Handle<GameObject> selectButton;
    Handle<GameObject> lockedButton;
    Handle<Text> unlockAtLevelText;
    Handle<GameObject> unlockAtLevel;  // the hint that holds the text
    Handle<GameObject> unlockTomorrow;
    Handle<Text> skinNameText;
    Handle<ClipPlayer> skinNameAnimation;
    Handle<EventSystem> eventSystem;
    float inputHoldSeconds = 5.0f;
    float leaveSeconds = 1.0f;
    // Skins a boss gives, with the boss's level: the level their lock hint names.
    struct BossSkin {
        std::string presetName;
        int level = 0;
    };
    std::vector<BossSkin> bossSkins;

    // ---- state ----
    std::string oldSkin;  // display name at entry
    bool inputHeldB = false;
    bool leavingB = false;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // ---- event handlers ----
    // The select button: the previewed skin becomes the applied one.
    void SaveSkin();
    // The leave button: back to the game scene.
    void LoadNextScene();

    // ---- operations ----
    // A button's preview: the hints and the name of the skin, the preview's accessories.
    void ShowSkin(const std::string& presetName, const std::string& displayName);
    void ShowLockHint(bool locked, bool tomorrow, int level);
    // The level a locked skin opens at: its boss's, or `byPosition` for a skin no boss gives.
    int OpenLevelOf(const std::string& presetName, int byPosition) const;
    void SetInputEnabled(bool enabled);

  private:
    Routine EnableInputAfter(float seconds);
    Routine LoadSceneAfter(float seconds);
    bool setUpB = false;
};

}  // namespace holdrun
