/*
 * Sets the quality level once, on Awake. Outside beta the configured choice is overwritten with
 * IPhoneMedium and level 1 applied; in beta the configured value picks level 0, 1 or 2, and both
 * low values share level 0.
 */
#include "services/QualityPresetManager.h"

#include "platform/scene/QualitySettings.h"

namespace holdrun {

void QualityPresetManager::Awake() {
    qualitySettings = this;
    if (!onBeta) {
        iphone = IPhone::IPhoneMedium;
        QualitySettings::SetQualityLevel(1, true);
        return;
    }
    switch (iphone) {
        case IPhone::IPhoneLow:
        case IPhone::ULTRA_LOW:
            QualitySettings::SetQualityLevel(0, true);
            break;
        case IPhone::IPhoneMedium:
            QualitySettings::SetQualityLevel(1, true);
            break;
        case IPhone::IphoneHigh:
            QualitySettings::SetQualityLevel(2, true);
            break;
        default:
            break;  // a value outside the list changes nothing
    }
}

}  // namespace holdrun
