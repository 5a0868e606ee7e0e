/*
 * Throws as soon as a level is requested, so the callback is never called.
 */
#include "services/EditorQualitySelector.h"

#include <stdexcept>

namespace holdrun {

Routine EditorQualitySelector::GetQualityLevel(std::function<void(EVisualQalityLevel)>) {
    throw std::logic_error("EditorQualitySelector.GetQualityLevel: not implemented");
}

}  // namespace holdrun
