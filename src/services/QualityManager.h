#pragma once
// Meant to measure the device and apply one of five named quality levels through a per-platform
// setter. The platform selectors and setters are not written yet, so nothing is selected and the
// quality preset stays in force; every failure is a "[Quality Manager]: " log line.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/device/RuntimePlatform.h"
#include "services/EVisualQalityLevel.h"
#include "services/IQualityLevelSelector.h"
#include "services/QualityLevelSetterBase.h"

namespace holdrun {

class QualityManager final : public ComponentOf<QualityManager> {
  public:
    static constexpr std::string_view cLogFormat = "[Quality Manager]: {0}";
    using QualityCallback = std::function<void(EVisualQalityLevel)>;

    // Settings.
    bool ApplyOnAwake = false;
    std::vector<Handle<QualityLevelSetterBase>> QualitySetters;

    // State.
    ERuntimePlatform SelectedPlatform = RuntimePlatform::Current();
    EVisualQalityLevel SelectedQuality = EVisualQalityLevel::Minimum;

    void Awake() override;
    void DescribeFields(FieldVisitor& v) override;

    void SelectQuality(ERuntimePlatform platform);
    void SelectQuality(ERuntimePlatform platform, EVisualQalityLevel quality);
    static std::shared_ptr<IQualityLevelSelector> GetQualitySelector(ERuntimePlatform platform);
    void EvaluateQuality(std::shared_ptr<IQualityLevelSelector> selector, QualityCallback onQualityEvaluated);

  private:
    Routine Evaluation(std::shared_ptr<IQualityLevelSelector> selector, QualityCallback onQualityEvaluated);
    static void ApplyQuality(IQualityLevelSetter* setter, EVisualQalityLevel quality);

    std::shared_ptr<IQualityLevelSelector> selectorInUse;
};

}  // namespace holdrun
