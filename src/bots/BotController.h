#pragma once
// A runner's decision loop when it plays as a bot, and the player's side of the same obstacle list.
// It works from the obstacles' timing models alone (never from blades or colliders) and its only
// output is the runner's press and release. The runner owns one and calls it from its frame tick.
#include <memory>
#include <vector>

#include "bots/BotEnums.h"
#include "bots/BotLevelSettings.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/data/Random.h"
#include "runner/RunnerRef.h"
#include "track/ObstacleEnums.h"

namespace holdrun {

class Collider;
class LevelObstacleSettings;
class ObstacleStateHandler;
class PersScript;
struct ObstacleSettings;
struct ObstacleTiming;

// What a bot of the jump variant remembers of one jump trigger it entered.
struct JumpObstacleInfo {
    Handle<Collider> Trigger;
    float NoTriggerTimer = 0.0f;
    bool JumpCalculated = false;
    bool CanJump = false;
    bool JustTriggered = false;
};

class BotController {
  public:
    static constexpr float cNoTriggerTime = 0.5f;  // seconds a jump trigger is remembered

    // ---- settings: carried by the runner template ----
    EBotType botType = EBotType::Middle;
    std::shared_ptr<const BotLevelTable> BotSettings;
    float StartPerfectDistance = 20.0f;  // not used
    float RetryCountUntilPerfect = 3.0f;
    int ObstacleSkipCount = 0;  // obstacles skipped at random
    bool MistakeOnKey = false;  // the bot holds still

    // ---- state: the obstacle list ----
    EBotState BotState = EBotState::RunningToObstacle;
    RunnerRef HumanControlledPers;
    std::vector<Handle<ObstacleStateHandler>> Obstacles;
    std::vector<int> TryCount;
    int currentObstacleIndex = 0;
    Handle<ObstacleStateHandler> activeObstacle;
    Handle<ObstacleStateHandler> nextObstacle;
    bool isInsideObstacle = false;  // the player's side

    // ---- state: copied from the skill row ----
    float RunTimeErrorProbability = 0.0f;
    float RunTimeErrorMax = 30.0f;
    float SafePositionErrorProbability = 0.0f;
    float SafePositionErrorMin = 0.0f;
    float SafePositionErrorMax = 0.0f;
    int ObstacleSkipCountOrdered = 0;
    bool EnableRandomStop = false;
    bool AllowStopInsideObstacle = false;
    float RandomStopCheckTime = 3.0f;
    float RandomStopProbability = 0.5f;
    float RandomStopTimeMin = 0.5f;
    float RandomStopTimeMax = 2.0f;
    int FailedObstaclesCount = 0;
    bool UseVariableDifficulty = false;

    // ---- state: the loop ----
    float NextExtraWaitTimer = 0.0f;
    float DistanceToPlayer = 0.0f;
    float PlayerToFinishDistance = 0.0f;
    bool FailNextObstacle = false;
    float PlayerDistance = 0.0f;
    float NextObstacleStart = 0.0f;
    float NextObstacleEnd = 0.0f;
    float ObstacleTime = 0.0f;
    bool InsideArea = false;
    int IntermediateAreaIndex = 0;
    int MovingPlatformIndex = 0;
    float DistanceToPlatformStart = 0.0f;
    float DistanceToPlatformEnd = 0.0f;
    bool ReachedPlatform = false;
    float RandomStopTimer = 0.0f;
    float NextRandomStopDuration = 0.0f;
    float CurrentSafePositionError = 0.0f;
    float CurrentIntervalError = 0.0f;
    float DynamicObstacleTimer = 0.0f;
    bool InsideObstacle = false;
    bool EnteredObstacleInjured = false;
    bool PerfectChase = false;

    // ---- state: the jump variant ----
    float NoTriggerTimer = 0.0f;
    bool InJumpObstacle = false;
    bool JustFailed = false;
    int JumpObstacleFailCount = 0;
    bool BotSettingsChecked = false;
    std::vector<JumpObstacleInfo> JumpObstacles;
    bool AllowedToJumpOnObstacle = false;
    bool JumpSuccessCalculated = false;
    int SelectedInfo = -1;
    Handle<LevelObstacleSettings> levelObstacleSettings;
    int jumpPresses = 0;  // presses that asked the runner to jump

    void DescribeFields(FieldVisitor& v);

    // ---- ticks ----
    void ProcessBotLogic(PersScript& self);
    void ProcessBotJumpLogic(PersScript& self);
    void UpdateObstacles(PersScript& self);

    // ---- event handlers ----
    void OnEnterJumpTrigger(Collider& trigger);

    // ---- operations ----
    void ApplyBotSettings(PersScript& self, EBotDifficultyLevel level);
    void UpdateSafePositionError();
    void UpdateTimingError(float runTimeErrorProbability);
    void CalculateObstacleFail();
    void RecalculateBotPosition();
    void ResetBotState() { BotState = EBotState::RunningToObstacle; }
    static void ProcessBotRun(PersScript& self);
    // Whether a runner that wants to go holds this frame. In a stretch it advances only by pulling
    // in, so going means reaching out fully, letting go until pulled in, and reaching out again;
    // standing still there means holding.
    static bool GoingHolds(const PersScript& self);
    static void ProcessBotStop(PersScript& self);
    bool CheckProbability(float value);
    // The bot's own stream, drawn from the race's once per race: a copy of the runner goes on with
    // the same numbers whatever the order in which the runners tick.
    void SeedFromRace();
    static void OvertakeEnemy() {}  // the wave animation is not part of this game's runner yet
    const BotLevelSettings* ActiveBotSettings() const;
    const ObstacleSettings* ActiveObstacleSettings() const;

  private:
    bool BuildObstacleList(PersScript& self, bool asBot);
    void FindPlayer(const PersScript& self);
    void RemoveSkippedObstacles(const PersScript& self);
    void StepRandomStop(float dt, bool& inRandomStop);
    void RelateToPlayer(PersScript& self, bool& chasing, bool& ignoreTimers, bool& frameEnds);
    void RunToObstacle(PersScript& self, const ObstacleSettings& s, bool inRandomStop, bool perfect);
    void WaitInSafeZone(PersScript& self, const ObstacleStateHandler& h, const ObstacleSettings& s,
                        bool perfect, bool ignoreTimers, float dt);
    void RunThroughObstacle(PersScript& self, const ObstacleStateHandler& h, const ObstacleSettings& s,
                            bool inRandomStop, bool ignoreTimers, float dt);
    bool SafeToGo(const ObstacleStateHandler& h, const ObstacleSettings& s, bool perfect, float dt);
    bool NextObstacleOpen() const;
    bool NearStopper(const PersScript& self, const ObstacleStateHandler& h) const;
    bool FollowPlatform(PersScript& self, const ObstacleStateHandler& h);
    bool MayRunInArea(const PersScript& self, const ObstacleStateHandler& h);
    float Uniform01();

    bool obstacleListBuiltB = false;
    int activeRowIndex = -1;       // into BotSettings
    int activeSettingsIndex = -1;  // into the active handler's Settings
    float failWaitTimer = 0.0f;    // a planned fail waiting for an unsafe moment
    int switchedOnObstacle = -1;   // the obstacle on which the difficulty last switched
    RandomStream random;
};

}  // namespace holdrun
