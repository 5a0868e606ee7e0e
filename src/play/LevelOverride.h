#pragma once
// A level opened from the command line rather than from the saved progress: a chosen track, and
// a track distance the player starts at, so that any stretch of any track can be looked at, and
// an environment to dress it in.
namespace holdrun {

struct LevelOverride {
    static inline int trackIndex = -1;  // into the level controller's track list; -1 plays the saved level
    static inline float startDistance = 0.0f;  // metres along the whole track
    static inline int environment = -1;  // into the environment table; -1 dresses the level by its block
};

}  // namespace holdrun
