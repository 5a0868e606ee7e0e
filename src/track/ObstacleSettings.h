#pragma once
// What a level designer sets on an obstacle. The track loader, the validator and the obstacle's
// components share these structs, so a value is read and checked once.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "track/ObstacleEnums.h"

namespace holdrun {

class CameraSetter;
class GameObject;
class ObstacleScript;
class SplinePositioner;
class Transform;

// The obstacle component's own settings (ObstacleScript derives from it).
struct ObstacleScriptSettings {
    std::string kind;
    EObstacleCuttingType CuttingType = EObstacleCuttingType::Undefined;
    float checkerDeviation = 0.0f;
    float maxDistanceToNotSafe = 0.0f;
    float animationOffset = 0.0f;  // seconds
    float animationSpeed = 0.0f;   // 0 plays at 1
    float screamStartOffset = 6.0f;
    float screamEndOffset = 12.0f;
    float endOffset = 2.0f;
    float sideCutCorrector = 0.0f;
    float cutDistance = 0.0f;
    float nonCutDistance = 0.0f;
    float closeDistance = 0.0f;
    bool changeBendSettings = false;
    float newBendMultiplier = 1.0f;
    bool chainSaw = false;
};

// A moment of the obstacle's cycle when running through is safe.
struct ObstacleTiming {
    bool RiskyTiming = false;  // only hard bots use it
    float SafeTimeStart = 0.0f;
    float SafeTimeEnd = 0.0f;
};

// Where and when the bots of one side stop and run at an obstacle.
struct ObstacleSettings {
    EBotType Type = EBotType::Universal;
    bool UseManualPositions = false;  // the three distances are authored, not computed
    float SafeZoneStartOffset = 0.0f;
    float SafeZoneEndOffset = 0.0f;
    float ObstacleEndOffset = 0.0f;
    // Used instead of the offsets when all three are set.
    Handle<SplinePositioner> SafeZoneStartPosition;
    Handle<SplinePositioner> SafeZoneEndPosition;
    Handle<SplinePositioner> ObstacleEndPosition;
    float SafeZoneStartDistance = 0.0f;
    float SafeZoneEndDistance = 0.0f;
    float ObstacleEndDistance = 0.0f;
    bool ImmuneWithBend = false;
    float ImmuneBendValue = 0.0f;
    std::vector<ObstacleTiming> SafeTimings;
};

// A stretch inside a long obstacle with windows of its own.
struct OstacleIntermediateArea {
    Handle<ObstacleScript> RelativeObstacle;  // the handler's own when not set
    Handle<CameraSetter> RelativeSetter;      // the handler's first marker when not set
    std::vector<ObstacleTiming> RunTimings;
    Handle<Transform> AreaStartOffset;
    Handle<Transform> AreaEndOffset;
    float AreaStartDistance = 0.0f;
    float AreaEndDistance = 0.0f;
};

struct ObstacleMovingPlatformSettings {
    Handle<Transform> StartRunWnenCloseTransform;
    Handle<Transform> StopAfterTransform;
    float StartRunRange = 0.0f;
    float StopRunRange = 0.0f;
};

// The timing model's settings (ObstacleStateHandler derives from it). The bots' switches are
// read by the bot loop.
struct ObstacleStateHandlerSettings {
    bool DynamicFollowSpeed = false;
    float FollowSpeed = 0.0f;
    float FollowTime = 0.0f;
    bool FinishObstacleIfInjured = false;
    bool RunIfInjured = false;
    bool RunIfNextObstacleIsOpened = false;
    bool StopNearObject = false;
    float HorizontalStopRange = 0.0f;
    float VerticalStopRange = 0.0f;
    bool FollowPlatforms = false;
    std::vector<ObstacleSettings> Settings;
    float DistanceStartOffset = 0.0f;  // metres; computed when both offset objects are set
    float DistanceEndOffset = 0.0f;
    bool UseSafeRegenTimers = false;
    float SafeRegenTimeStart = 0.0f;
    float SafeRegenTImeEnd = 0.0f;
    bool RunIfClosed = false;
    bool RunIfCantCut = false;
    std::vector<OstacleIntermediateArea> IntermediateAreas;
};

}  // namespace holdrun
