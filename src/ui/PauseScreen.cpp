/*
 * Stops game time while its panel is up and restores it afterwards. Update reads Escape: during a
 * race it pauses, while paused it first closes an open settings panel, and only the next press
 * resumes. WantsEscape uses the same race test, so a caller can tell when the key is taken.
 */
#include "ui/PauseScreen.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "play/GameManager.h"
#include "ui/SettingsScreen.h"
#include "ui/UIManager.h"

namespace holdrun {

void PauseScreen::DescribeFields(FieldVisitor& v) {
    UIScreenBase::DescribeFields(v);
    v.Reference("panel", panel);
    v.Reference("ResumeButton", ResumeButton);
    v.Reference("SettingsButton", SettingsButton);
    v.Reference("QuitButton", QuitButton);
    v.State("pausedB", pausedB);
    v.State("timeScaleBefore", timeScaleBefore);
}

bool PauseScreen::RaceRunning() {
    const GameManager* gm = GameManager::gameManager.Get();
    return gm && gm->gameStarted && !gm->win && !gm->lose && !gm->leavingB;
}

bool PauseScreen::WantsEscape() {
    const PauseScreen* p = Instance.Get();
    return p && p->IsActiveAndEnabled() && (p->pausedB || RaceRunning());
}

// ---------------------------------------------------------------- ticks

void PauseScreen::Update() {
    if (!Input::GetKeyDown(EKey::Escape)) return;
    if (pausedB) {
        SettingsScreen* settings = UIManager::Settings.Get();
        if (settings && settings->IsScreenEnabled())
            settings->DisableScreen();
        else
            Resume();
    } else if (RaceRunning()) {
        Pause();
    }
}

void PauseScreen::OnDisable() {
    // Time is never left stopped behind a screen that is gone.
    if (pausedB) Resume();
}

// ---------------------------------------------------------------- operations

void PauseScreen::Pause() {
    // A second call would save the stopped scale: from 1.0 the first call saves 1.0, the next
    // would save 0, and resuming would then leave time at 0.
    if (pausedB) return;
    pausedB = true;
    timeScaleBefore = Time::timeScale();
    Time::SetTimeScale(0.0f);
    EnableScreen();
}

void PauseScreen::Resume() {
    if (!pausedB) return;
    pausedB = false;
    Time::SetTimeScale(timeScaleBefore);
    // Settings opened from the pause go with it, so their panel does not stay over the running
    // race.
    if (SettingsScreen* settings = UIManager::Settings.Get(); settings && settings->IsScreenEnabled())
        settings->DisableScreen();
    DisableScreen();
}

void PauseScreen::OnInitializeScreen() {
    SetClickAction(ResumeButton.Get(), [this] { Resume(); });
    SetClickAction(SettingsButton.Get(), [] {
        // The pause screen stays enabled meanwhile, so closing the settings returns to it with
        // time still stopped.
        if (SettingsScreen* s = UIManager::Find(UIManager::Settings, "Settings")) s->EnableScreen();
    });
    SetClickAction(QuitButton.Get(), [] { Engine::Get().RequestQuit(); });
}

float PauseScreen::OnEnableScreen() {
    Show(panel.Get(), true);
    return 0.0f;
}

float PauseScreen::OnDisableScreen() {
    Show(panel.Get(), false);
    return 0.0f;
}

}  // namespace holdrun
