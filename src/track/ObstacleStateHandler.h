#pragma once
// An obstacle's timing model: where along the track it starts and ends, where a bot of each side
// waits (its safe zone), which moments of the cycle are safe to run through, and its live state
// each frame (cycle time, closed, can cut). The bots decide from it alone.
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"
#include "track/ObstacleSettings.h"

namespace holdrun {

class CameraSetter;
class CutterTrigger;
class Routine;

// The designer's values are the ObstacleStateHandlerSettings it derives from.
class ObstacleStateHandler final : public ComponentOf<ObstacleStateHandler>,
                                   public ObstacleStateHandlerSettings {
  public:
    // References.
    Handle<ObstacleScript> Obstacle;
    std::vector<Handle<CameraSetter>> Setters;  // the first is the reference
    std::vector<Handle<CutterTrigger>> Cutters;
    std::vector<Handle<Transform>> StartPositions;
    std::vector<Handle<Transform>> EndPositions;
    bool AlwaysFailObstacle = false;
    float ForcedWaitTime = 0.0f;
    std::vector<Handle<Transform>> StopperObjects;
    std::vector<ObstacleMovingPlatformSettings> MovingPlatforms;
    Handle<Transform> ObstacleStartOffsetZ;  // where the obstacle begins and ends
    Handle<Transform> ObstacleEndOffsetZ;

    // State.
    bool IsInitialized = true;
    bool NotConfigured = true;  // cleared on obstacles the track file configures
    bool IsClosed = false;
    bool CanCut = false;
    float StartDistance = 0.0f;  // track distances
    float EndDistance = 0.0f;
    float AnimationDuration = 0.0f;  // seconds
    float CurrentAnimationTime = 0.0f;
    bool _debugSpheresVisible = false;
    std::vector<Handle<SplinePositioner>> SafeZoneStartPositioners;
    std::vector<Handle<SplinePositioner>> SafeZoneEndpositioners;
    std::vector<Handle<SplinePositioner>> ObstacleEndPositioners;

    // Set-up.
    void Start() override;

    // Ticks.
    void Update() override;

    // Queries of the bots.
    // The entry a bot of `botType` uses; with `useHardObstacleSettings` (from the bot's level
    // settings) the hard entries come first. Null when no entry matches.
    const ObstacleSettings* GetSettings(EBotType botType, bool useHardObstacleSettings) const;
    // Whether cycle time `time` lies in window `w` shifted by `error` seconds. The window is kept
    // inside the cycle and never becomes empty.
    static bool IsSafeTime(const ObstacleTiming& w, float time, float error, float cycle);
    bool IsSafeTime(const ObstacleTiming& w, float error) const {
        return IsSafeTime(w, CurrentAnimationTime, error, AnimationDuration);
    }
    // Cycle time `time` folded into [0, cycle); 0 for a cycle that is not positive.
    static float FoldIntoCycle(float time, float cycle);

    void SetSplinePositions(ObstacleSettings& settings) const;
    // The world point of `reference` at local (0, 0, z), z = `point`'s depth in `reference`.
    static glm::vec3 GetOffsetWorldPos(const Transform& reference, const Transform& point, float& sign);

    void DescribeFields(FieldVisitor& v) override;

  private:
    Routine Initialise();
    bool cycleReportedB = false;  // a cycle that is not positive is reported once
    void ComputeDistances();
};

}  // namespace holdrun
