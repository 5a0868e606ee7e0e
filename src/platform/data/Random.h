#pragma once
// The game's one seeded random stream. Integer ranges exclude the upper bound, float ranges
// include both, as the game's formulas assume. The generator is our own (xoshiro128**) so a seed
// gives the same numbers on every compiler and platform.
#include <cstdint>

namespace holdrun {

class Random {
  public:
    static void InitState(int32_t seed);
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static uint32_t NextU32();

    struct State {
        uint32_t s[4];
    };
    static State GetState();
    static void SetState(const State& state);
};

}  // namespace holdrun
