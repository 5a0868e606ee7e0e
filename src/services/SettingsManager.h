#pragma once
// The first-launch tuning defaults and the developer tuning panel that edits the stored values.
// The panel's operations work on the preferences store; its texts show what is stored when the
// scene gives it text fields.
#include <span>
#include <string_view>
#include <utility>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace holdrun {

class SettingsManager final : public ComponentOf<SettingsManager> {
  public:
    static constexpr std::string_view cSetDefaultSettingsKey = "SetDefaultSettings";

    // Settings.
    Handle<RectTransform> panel;
    Handle<Text> cycledLevelText;
    Handle<Text> levelText;
    Handle<Text> joyScoreText;
    int maxLevel = 1;
    float scrollSensitivity = 2.0f;

    // The tuning defaults written on the first launch (and again from the panel): key and value.
    static std::span<const std::pair<std::string_view, int>> Defaults();
    static void DefaultSetting();
    // The first-launch step: writes the defaults when "SetDefaultSettings" is still 1. True when it wrote.
    static bool WriteFirstLaunchDefaults();
    // A slider row without its own range spans v - v/2 .. v + v/2 around the stored value.
    static std::pair<int, int> SliderRange(int storedValue);

    void Awake() override;
    void DescribeFields(FieldVisitor& v) override;

    // Panel controls.
    void SetSliderValue(std::string_view rowName, float value);
    void SetToggleValue(std::string_view rowName, bool on);
    void DragPanel(float pointerDeltaY);
    void AddUserLevel();
    void SubtractUserLevel();
    void AddCycledLevel();
    void SubtractCycledLevel();
    void AddJoyScore();
    void SubtractJoyScore();
    void SetDefaultSetting();  // the third tap writes the defaults and reloads the scene
    void Play();

    int defaultTapsLeft() const { return tapsLeft; }

  private:
    void ShowTexts();
    void StepCycledLevel(int step);
    void StepJoyScore(int step);

    int tapsLeft = 3;
    float panelY = 0.0f;
};

}  // namespace holdrun
