#pragma once
// The engine's graphics quality levels, index 0 the lowest. The renderer reads the level in force.
#include <string_view>

namespace holdrun {

class QualitySettings {
  public:
    static constexpr std::string_view names[] = {"Low", "Medium", "High"};
    static constexpr int count = 3;

    static int GetQualityLevel() { return level; }
    // An index outside the list is clamped into it.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // True when the last change asked for the expensive parts (shadow maps, antialiasing) as well.
    static bool expensiveChangesApplied() { return expensive; }

  private:
    static inline int level = 1;
    static inline bool expensive = true;
};

}  // namespace holdrun
