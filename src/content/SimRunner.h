#pragma once
// Plays levels through the real scene flow with a scripted input policy at a fixed frame step:
// the headless simulator's core, also used by tests to play real races.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/SimPolicies.h"
#include "platform/core/Object.h"

namespace holdrun {

class Engine;
class GameManager;

enum class SimPolicy {
    Hold,      // hold from the start and never let go
    Release,   // touch once to start the race, then let go
    Tap,       // hold and release in turns
    Timing,    // waits in front of each obstacle and goes when its window opens, as a person does
    Careless,  // holds through everything but the plainly shut
};
bool ParseSimPolicy(std::string_view text, SimPolicy& out);

struct SimLevelResult {
    int level = 0;
    int track = 0;
    std::string trackName;
    std::string result;  // "win" or "lose"
    int place = 0;
    std::vector<std::string> finishOrder;
    float raceSeconds = 0.0f;
    int64_t frames = 0;
    int gemsEarned = 0;                                     // what the level paid, multiplier included
    int gemsSpent = 0;                                      // on upgrades before the race
    std::vector<std::pair<std::string, std::string>> keys;  // saved keys after the level, as JSON values
    bool stuck = false;
    bool bossLevel = false;
    float difficulty = 0.0f;  // the stored bot difficulty when the race started
    int leftBotLevel = 0;     // the skill levels the bots raced with (ids of their settings)
    int rightBotLevel = 0;    // 0 when the roster has no right bot (a duel)
    int knocks = 0;           // times the player was cut, or caught by the stand-in
    // Per runner, by name in roster order: the track actions it performed, in order.
    std::vector<std::pair<std::string, std::vector<std::string>>> actions;
    // Per runner, in roster order: the level's counters and the injuries taken, by kind.
    struct RunnerInjuries {
        std::string name;
        int slices = 0;
        int kicks = 0;
        float speed = 0.0f;  // the speed multiplier it ended the race with
        std::vector<std::pair<std::string, int>> injuries;  // kinds taken at least once
    };
    std::vector<RunnerInjuries> runners;

    std::string ToJson() const;
    std::string ToText() const;
};

class SimRunner {
  public:
    static constexpr float kFrameStep = 1.0f / 60.0f;

    SimRunner(SimPolicy policy, uint32_t seed, SimHumanTiming timing = {});
    ~SimRunner();

    SimLevelResult PlayLevel();
    void Frame();  // one frame with the policy's input
    Engine& engine() { return *engineInstance; }

    // Called once per level at the frame its race starts (tests adjust runners here).
    std::function<void(GameManager&)> onRaceStart;
    int64_t maxFramesPerLevel = 60 * 60 * 10;
    // Press each upgrade button the start screen offers, once, before the race.
    bool buyUpgrades = false;

  private:
    void ApplyPolicy(GameManager* gm);
    void Press(bool down);
    static void PressUpgradeButtons();
    bool TapEndScreenButton(const Handle<GameManager>& gm);

    std::unique_ptr<Engine> engineInstance;
    Handle<GameManager> lastGameManager;
    SimPolicy policy;
    SimTimingFinger finger;
    SimKnockbackStandIn knockback;
    bool pressed = false;
    int64_t levelFrames = 0;
    int64_t raceFrames = 0;
    int64_t tutorialFrames = 0;  // frames at the tutorial's stops
};

std::vector<std::pair<std::string, std::string>> ReadProgressKeys();

}  // namespace holdrun
