/*
 * Keeps the tuning values as integers in Preferences and edits them there: a stepping control
 * reads the stored number, changes it, writes it back and calls ShowTexts, which reads the store
 * again for the labels. Only the panel's height and the count of reset taps live in the object,
 * and the height is saved on every drag so that Awake can restore it.
 */
#include "services/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/data/Preferences.h"
#include "platform/ui/RectTransform.h"

namespace holdrun {
namespace {
constexpr int kMinJoyScore = 1;
constexpr int kMaxJoyScore = 25;
constexpr int kGameScene = 1;
}  // namespace

std::span<const std::pair<std::string_view, int>> SettingsManager::Defaults() {
    // Static storage keeps the returned span and its key views valid after the call, so callers
    // may hold on to them.
    static constexpr std::pair<std::string_view, int> kDefaults[] = {
        {"ScreenShots", 0},
        {"Button Tutorial Shown", 0},
        {"Start On Timer", 0},
        {"Start Timer", 100},
        {"Pers In Use", 0},
        {"Level", 1},
        {"Time Scale", 100},
        {"Acceleration", 50},
        {"Deceleration", 100},
        {"Max Speed", 120},
        {"Crowl Speed", 205},
        {"Start Setting", 0},
        {"Haptic By Step", 1},
        {"Haptic Line Distance", 10},
        {"Haptic Line Intensity", 30},
        {"Haptic Line Sharpness", 20},
        {"Hit Haptic Intensity", 70},
        {"Hit Haptic Sharpness", 10},
        {"Slice Haptic Intensity", 60},
        {"Slice Haptic Sharpness", 0},
        {"Saw Haptic Intensity", 10},
        {"Saw Haptic Sharpness", 10},
        {"Saw Haptic Duration", 10},
    };
    return kDefaults;
}

void SettingsManager::DefaultSetting() {
    // Order matters only for a kill in the middle: every key is written on its own.
    for (const auto& [key, value] : Defaults()) Preferences::SetInt(key, value);
}

bool SettingsManager::WriteFirstLaunchDefaults() {
    // A store without the marker reads as 1, so a fresh install counts as a first launch.
    if (Preferences::GetInt(cSetDefaultSettingsKey, 1) != 1) return false;
    DefaultSetting();
    // Cleared only after the defaults are written: if the app dies in between, the marker still
    // reads 1 and the next launch writes them again.
    Preferences::SetInt(cSetDefaultSettingsKey, 0);
    return true;
}

std::pair<int, int> SettingsManager::SliderRange(int v) {
    // Halving drops the fraction: 205 gives 103..307, and 1 gives 1..1. For -50 the two ends come
    // out as -25 and -75, which minmax swaps.
    const int half = v / 2;
    return std::minmax(v - half, v + half);  // a negative value must not give an upside-down range
}

// ---- set-up ----

void SettingsManager::Awake() {
    panelY = static_cast<float>(Preferences::GetInt("ScreenY", 0));
    if (RectTransform* p = panel.Get()) p->SetAnchoredPosition({p->anchoredPosition().x, panelY});
    ShowTexts();
}

void SettingsManager::DescribeFields(FieldVisitor& v) {
    v.Reference("panel", panel);
    v.Reference("cycledLevelText", cycledLevelText);
    v.Reference("levelText", levelText);
    v.Reference("joyScoreText", joyScoreText);
    v.Setting("maxLevel", maxLevel);
    v.Setting("scrollSensitivity", scrollSensitivity);
}

// ---- panel controls ----

void SettingsManager::SetSliderValue(std::string_view rowName, float value) {
    // The clamp keeps the cast inside int's range, outside which it is undefined. The fraction is
    // cut off, so 99.9 stores 99; NaN and infinities store 0.
    Preferences::SetInt(rowName, std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e9f, 1e9f)) : 0);
}

void SettingsManager::SetToggleValue(std::string_view rowName, bool on) {
    Preferences::SetInt(rowName, on ? 1 : 0);
}

void SettingsManager::DragPanel(float pointerDeltaY) {
    // A NaN added to panelY would stay there through every later drag.
    if (!std::isfinite(pointerDeltaY)) return;
    panelY += pointerDeltaY * scrollSensitivity;
    if (RectTransform* p = panel.Get()) p->SetAnchoredPosition({p->anchoredPosition().x, panelY});
    // Halves round to even, as the stored height always has.
    Preferences::SetInt("ScreenY", static_cast<int>(std::nearbyint(std::clamp(panelY, -1e9f, 1e9f))));
}

void SettingsManager::AddUserLevel() {
    Preferences::SetInt("Level", Preferences::GetInt("Level", 0) + 1);
    ShowTexts();
}

void SettingsManager::SubtractUserLevel() {
    // The level stops at 0 here, while AddUserLevel sets no upper limit.
    Preferences::SetInt("Level", std::max(0, Preferences::GetInt("Level", 0) - 1));
    ShowTexts();
}

void SettingsManager::AddCycledLevel() {
    StepCycledLevel(1);
}
void SettingsManager::SubtractCycledLevel() {
    StepCycledLevel(-1);
}

void SettingsManager::StepCycledLevel(int step) {
    // At least one level, so the wrap below has somewhere to land even when maxLevel is 0 or
    // negative.
    const int last = std::max(1, maxLevel);
    int level = Preferences::GetInt("Cycled Level", 1) + step;
    // With maxLevel 5, stepping up from 5 gives 6 and wraps to 1; stepping down from 1 gives 0 and
    // wraps to 5.
    if (level > last) level = 1;
    if (level < 1) level = last;
    Preferences::SetInt("Cycled Level", level);
    // The cycled level also becomes the user level; AddUserLevel and SubtractUserLevel change
    // "Level" alone.
    Preferences::SetInt("Level", level);
    ShowTexts();
}

void SettingsManager::AddJoyScore() {
    StepJoyScore(1);
}
void SettingsManager::SubtractJoyScore() {
    StepJoyScore(-1);
}

void SettingsManager::StepJoyScore(int step) {
    // Stops at the ends instead of wrapping: 25 + 1 stays 25 and 1 - 1 stays 1.
    const int score = std::clamp(Preferences::GetInt("Joy Score", 1) + step, kMinJoyScore, kMaxJoyScore);
    Preferences::SetInt("Joy Score", score);
    ShowTexts();
}

void SettingsManager::SetDefaultSetting() {
    // Successive taps leave 2, 1 and then 0, so the third gets through and the count starts over.
    // "Cycled Level", "Joy Score" and "ScreenY" are not among the defaults and survive the reset.
    if (--tapsLeft > 0) return;
    tapsLeft = 3;
    DefaultSetting();
    if (Engine::Exists()) Engine::Get().LoadScene(Engine::Get().activeSceneIndex());
}

void SettingsManager::Play() {
    if (Engine::Exists()) Engine::Get().LoadScene(kGameScene);
}

void SettingsManager::ShowTexts() {
    // The fallbacks match those in the stepping methods, so a missing key shows the number the
    // next step will start from.
    if (Text* t = cycledLevelText.Get()) t->text = std::to_string(Preferences::GetInt("Cycled Level", 1));
    if (Text* t = levelText.Get()) t->text = std::to_string(Preferences::GetInt("Level", 0));
    if (Text* t = joyScoreText.Get()) t->text = std::to_string(Preferences::GetInt("Joy Score", 1));
}

}  // namespace holdrun
