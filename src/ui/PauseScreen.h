#pragma once
// The desktop's pause: Escape in the middle of a race stops time and offers resume, settings and
// quit; Escape again resumes (or closes the settings first). Outside a race Escape is the
// window's, which quits. Quitting goes through the engine's quit, so the level controller's quit
// hook saves as it does when the window is closed.
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "ui/UIScreenBase.h"

namespace holdrun {

class PauseScreen final : public ComponentOf<PauseScreen, UIScreenBase> {
  public:
    static inline Handle<PauseScreen> Instance;

    // ---- settings ----
    Handle<GameObject> panel;
    Handle<Button> ResumeButton;
    Handle<Button> SettingsButton;
    Handle<Button> QuitButton;

    // Whether Escape now belongs to the game rather than quitting.
    static bool WantsEscape();
    bool isPaused() const { return pausedB; }
    void Pause();
    void Resume();

    void DescribeFields(FieldVisitor& v) override;

    // ---- ticks ----
    void Update() override;
    void OnDisable() override;

  protected:
    void OnInitializeInUIManager() override { Instance = this; }
    void OnInitializeScreen() override;
    float OnEnableScreen() override;
    float OnDisableScreen() override;

  private:
    static bool RaceRunning();

    bool pausedB = false;
    float timeScaleBefore = 1.0f;
};

}  // namespace holdrun
