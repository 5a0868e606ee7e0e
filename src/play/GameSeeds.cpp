/*
 * Mixes the session seed, the scene load count and a salt into one seed per stream, so the same
 * session seed and load count repeat the same draws.
 */
#include "play/GameSeeds.h"

#include "platform/core/Engine.h"

namespace holdrun {

int32_t GameSeeds::ForRace(int salt) {
    uint32_t h = sessionSeed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(Engine::Exists() ? Engine::Get().sceneLoadCount() : 0) * 0x85EBCA77u;
    h ^= static_cast<uint32_t>(salt) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<int32_t>(h & 0x7FFFFFFF);
}

void GameSeeds::StartSession(uint32_t seed) {
    // Stored before StartRace, which reads it through ForRace.
    sessionSeed = seed;
    StartRace();
}

void GameSeeds::StartRace() {
    race.InitState(ForRace(1));
    track.InitState(ForRace(2));
    decoration.InitState(ForRace(3));
    effects.InitState(ForRace(4));
}

}  // namespace holdrun
