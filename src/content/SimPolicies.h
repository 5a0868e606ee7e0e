#pragma once
// The simulator's fingers that play like people, and the stand-in that makes their mistakes cost
// time until hits are built. Both read only what a player could see: the obstacles' timing model.
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/data/Random.h"

namespace holdrun {

class GameManager;
class ObstacleStateHandler;
class PersScript;

// How a human finger is off: a reaction time drawn from [min, max] and a timing error drawn from
// [-error, +error], both per obstacle, in seconds.
struct SimHumanTiming {
    float reactionMin = 0.0f;
    float reactionMax = 0.0f;
    float error = 0.0f;
};

// The configured obstacles of the race, in track order.
std::vector<Handle<ObstacleStateHandler>> RaceObstacles(const GameManager& gm);

// `timing`: runs up to each obstacle's safe zone, stops there, and goes once a safe window opens
// (shifted by its timing error) and its reaction time has passed; holds until past the obstacle.
// `careless`: holds through everything but an obstacle ahead that is plainly shut.
// On a jump track `timing` taps once at each jump trigger ahead, when its reaction time has passed
// since the runner entered it and late or early by its error.
class SimTimingFinger {
  public:
    SimTimingFinger(bool careless, SimHumanTiming timing, uint32_t seed);
    void StartRace(const GameManager& gm);
    bool WantsPress(const PersScript& player, float deltaTime);

  private:
    enum class EStep { Approach, Wait, Go };
    bool Careless(const PersScript& player) const;
    bool JumpTap(const PersScript& player);
    void NextObstacle();

    bool carelessB;
    SimHumanTiming human;
    RandomStream random;
    std::vector<Handle<ObstacleStateHandler>> obstacles;
    size_t current = 0;
    EStep step = EStep::Approach;
    float error = 0.0f;
    float reaction = 0.0f;
    float sinceOpen = -1.0f;  // seconds since the window was seen opening; negative: not yet
    bool wasSafeB = true;
    std::vector<float> jumpStarts;  // track distances where a jump trigger begins, in order
    size_t nextJump = 0;
    int tapFrames = 0;  // frames the finger is still down
};

// STAND-IN for the obstacles that do not hurt a runner themselves yet (the blades, until their
// cut or knock decides): a runner inside one while it is closed is stopped and thrown back a few
// metres, so a mistake costs time instead of nothing. Knockers, hammers, smashers and blenders
// hurt through the runner's injuries and are left out.
class SimKnockbackStandIn {
  public:
    static constexpr float kKnockback = 2.5f;  // metres
    static constexpr float kCooldown = 0.6f;   // seconds before the same runner is caught again

    void StartRace(const GameManager& gm);
    void Tick(const GameManager& gm, float deltaTime);
    int knocks = 0;  // knocks of the player this race

  private:
    std::vector<Handle<ObstacleStateHandler>> obstacles;
    std::vector<float> cooldowns;  // per roster entry
};

}  // namespace holdrun
