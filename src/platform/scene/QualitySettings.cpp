/*
 * Keeps the chosen level a valid index into `names`: 7 becomes 2, -1 becomes 0.
 */
#include "platform/scene/QualitySettings.h"

#include <algorithm>

namespace holdrun {

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    level = std::clamp(index, 0, count - 1);
    expensive = applyExpensiveChanges;
}

}  // namespace holdrun
