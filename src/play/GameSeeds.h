#pragma once
// Where the game would draw from the clock (bot speed factors), it draws from the session seed
// instead, mixed with the scene load count, so a simulator run is reproducible and two races
// of a window session still differ.
#include <cstdint>

namespace holdrun {

class GameSeeds {
  public:
    static inline uint32_t sessionSeed = 1;
    static int32_t ForRace(int salt);
};

}  // namespace holdrun
