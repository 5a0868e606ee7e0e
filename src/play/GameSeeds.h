#pragma once
// The game's random streams, one per purpose, so a new draw in one never shifts another. Where
// the game would draw from the clock (bot speed factors), it draws from the session seed instead,
// mixed with the scene load count, so a simulator run is reproducible and two races of a window
// session still differ.
#include <cstdint>

#include "platform/data/Random.h"

namespace holdrun {

class GameSeeds {
  public:
    static inline uint32_t sessionSeed = 1;
    static int32_t ForRace(int salt);

    // What decides a race: bot speed factors and choices, the bots' difficulty.
    static inline RandomStream race;
    // The track a level plays and the order of its parts; past the first cycle of tracks it is
    // seeded with the level number, so a level always gets the same track.
    static inline RandomStream track;
    // Looks: the runners' colours and names, idles and dances.
    static inline RandomStream decoration;
    // Effects: particles, splashes and sounds picked at random.
    static inline RandomStream effects;

    // Seeds every stream for a new session.
    static void StartSession(uint32_t seed);
    // Seeds every stream for the race about to start (once per race, by the level controller).
    static void StartRace();
};

}  // namespace holdrun
