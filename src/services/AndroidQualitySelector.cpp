/*
 * Fails every request for a level by throwing at the call itself, before any Routine exists.
 */
#include "services/AndroidQualitySelector.h"

#include <stdexcept>

namespace holdrun {

Routine AndroidQualitySelector::GetQualityLevel(std::function<void(EVisualQalityLevel)>) {
    throw std::logic_error("AndroidQualitySelector.GetQualityLevel: not implemented");
}

}  // namespace holdrun
