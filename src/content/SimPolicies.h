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
struct ObstacleSettings;

// How a human finger is off: a reaction time drawn from [min, max] and a timing error drawn from
// [-error, +error], both per obstacle, in seconds.
struct SimHumanTiming {
    float reactionMin = 0.0f;
    float reactionMax = 0.0f;
    float error = 0.0f;
};

// The configured obstacles of the race, in track order.
std::vector<Handle<ObstacleStateHandler>> RaceObstacles(const GameManager& gm);

// `timing`: runs up to each obstacle's safe zone and on through it while a safe window is seen
// open; otherwise stops there and goes once one is. What it sees is its reaction time old and off
// by its timing error; once it has watched a whole cycle it knows the rhythm and goes with the
// window itself, off by its error alone. It holds until past the obstacle.
// `careless`: holds through everything but an obstacle ahead that is plainly shut.
// On a jump track `timing` taps once at each jump trigger ahead, as the runner enters it, late or
// early by its error.
class SimTimingFinger {
  public:
    SimTimingFinger(bool careless, SimHumanTiming timing, uint32_t seed);
    void StartRace(const GameManager& gm);
    bool WantsPress(const PersScript& player, float deltaTime);

  private:
    bool WantsToGo(const PersScript& player, float deltaTime);
    bool SeenOpen(const ObstacleStateHandler& h, const ObstacleSettings& s) const;
    bool Careless(const PersScript& player) const;
    bool JumpTap(const PersScript& player);
    void NextObstacle();

    bool carelessB;
    SimHumanTiming human;
    RandomStream random;
    std::vector<Handle<ObstacleStateHandler>> obstacles;
    size_t current = 0;
    float error = 0.0f;
    float reaction = 0.0f;
    bool goingB = false;            // through the current obstacle
    float watched = 0.0f;           // seconds spent waiting in front of it
    std::vector<float> jumpStarts;  // track distances where a jump trigger begins, in order
    size_t nextJump = 0;
    int tapFrames = 0;  // frames the finger is still down
};

// STAND-IN for a cutting volume that cuts nothing (it has no `Cutter`; today the vertical
// grinder's): a runner inside one while it is shut is caught as a cut runner is, crawling until it
// has grown back, so a mistake there costs what a cut costs. Real blades cut for themselves and are
// left out, as are knockers, hammers, smashers, blenders, the vise, the cannons and the other
// holds, which cost what their own traversal costs.
class SimKnockbackStandIn {
  public:
    static constexpr float kCooldown = 0.6f;  // seconds before the same runner is caught again

    void StartRace(const GameManager& gm);
    void Tick(const GameManager& gm, float deltaTime);
    int knocks = 0;  // times the player was cut, or caught by this stand-in, this race

  private:
    std::vector<Handle<ObstacleStateHandler>> obstacles;
    std::vector<float> cooldowns;  // per roster entry
    int playerGeneration = 0;      // the player's body generation last tick
    bool playerCrawlingB = false;  // and whether it crawled
};

}  // namespace holdrun
