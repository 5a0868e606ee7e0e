/*
 * Before the pass ends the given cycled index is clamped into the cycle; after it the level number
 * alone decides.
 */
#include "play/TrackChoice.h"

#include "platform/data/Math.h"
#include "platform/data/Random.h"

namespace holdrun {

int TrackChoice::ForLevel(int trueLevel, int cycledIndex, int count) {
    const int maxCycled = count - 1;
    // No entries, or index 0 alone, leave no cycle.
    if (maxCycled < 1) return 0;
    if (!PastFirstPass(trueLevel, count)) return Clamp(cycledIndex, 1, maxCycled);
    if (count == 2) return 1;
    RandomStream seeded(trueLevel);
    return seeded.Range(1, count - 1);
}

}  // namespace holdrun
