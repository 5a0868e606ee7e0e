#pragma once
// The five named quality levels a device measurement can pick (the name is spelled so).
#include <string_view>

namespace holdrun {

enum class EVisualQalityLevel { Minimum = 0, Low = 1, Medium = 2, High = 3, Maximum = 4 };

inline std::string_view VisualQualityName(EVisualQalityLevel level) {
    switch (level) {
        case EVisualQalityLevel::Minimum:
            return "Minimum";
        case EVisualQalityLevel::Low:
            return "Low";
        case EVisualQalityLevel::Medium:
            return "Medium";
        case EVisualQalityLevel::High:
            return "High";
        case EVisualQalityLevel::Maximum:
            return "Maximum";
    }
    return "Unknown";
}

}  // namespace holdrun
