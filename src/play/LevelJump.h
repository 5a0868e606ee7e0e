#pragma once
// Puts the saved progress where a tester wants to start: at level N, as if the levels before it had
// been won one after another (the level reached, the waiting level and their places in the track
// cycle), with the skins of the bosses beaten on the way owned. Stars and the worn skin are left as
// they are stored.
#include <vector>

namespace holdrun {

struct LevelsToChange;

class LevelJump {
  public:
    // `trackCount` is the length of the track list (index 0 lies outside the cycle).
    static void StoreReached(int level, int trackCount, const std::vector<LevelsToChange>& bosses = {});
    // The place in the cycle of level `level` after an unbroken run of wins from level 1.
    static int CycledIndexOf(int level, int trackCount);
};

}  // namespace holdrun
