#pragma once
// A seeded stream of random numbers. The game keeps one stream per purpose, so a new draw in one
// never shifts another. Integer ranges exclude the upper bound, float ranges include both, as the
// game's formulas assume. The generator is our own (xoshiro128**) so a seed gives the same numbers
// on every compiler and platform.
#include <cstdint>

namespace holdrun {

class RandomStream {
  public:
    RandomStream();
    explicit RandomStream(int32_t seed) { InitState(seed); }

    void InitState(int32_t seed);
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]
    uint32_t NextU32();

    struct State {
        uint32_t s[4];
    };
    State GetState() const { return state; }
    void SetState(const State& s) { state = s; }

  private:
    State state;
};

}  // namespace holdrun
