#pragma once
// A blade's volume. When a runner's body enters it, it decides: a knock (a blade that does not
// cut), a cut now, at the end of the frame or a moment later, a nudge out of the blade's way, or
// nothing. The cut plane passes through the trigger, facing its down axis.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "runner/RunnerRef.h"
#include "track/ObstacleEnums.h"

namespace holdrun {

class BoxCollider;
class Collider;
class Cutter;
class CutterTarget;
class ObstacleScript;
class PersScript;
class SplinePositioner;
class Transform;

struct PlannedCut {
    RunnerRef Player;
    Handle<CutterTarget> Target;
};

class CutterTrigger final : public ComponentOf<CutterTrigger> {
  public:
    // Settings.
    EObstacleCuttingType CuttingType = EObstacleCuttingType::Undefined;
    EObstacleHitType HitType = EObstacleHitType::Undefined;
    bool isCutObstacle = true;
    bool isSaw = false;
    float newPersHitSpeed = 0.0f;
    bool isSafeForVertical = false;
    bool isSafeForHorizontal = false;
    float minSafeBendRatio = 0.0f;
    bool setNewBendOnCut = false;
    float bendRatioOnCut = 0.0f;
    float cutDelay = 0.0f;  // seconds
    bool closed = false;
    bool mayCut = true;  // the volume reacts at all; the obstacle's timing model reads it
    std::vector<Handle<CutterTrigger>> cutterTriggerSets;

    // Set-up.
    Handle<SplinePositioner> splinePositioner;
    float thisDistance = 0.0f;
    Handle<ObstacleScript> obstacleScript;
    Handle<PersScript> persScript;
    Handle<CutterTarget> _target;
    Handle<Cutter> _cutter;
    Handle<BoxCollider> boxCollider;

    // State: cuts waiting for the end of the frame.
    std::vector<PlannedCut> plannedCuts;

    void Awake() override;
    void Start() override;
    void DescribeFields(FieldVisitor& v) override;

    // ---- event handlers ----
    void OnTriggerEnter(Collider& other) override;

    // ---- operations ----
    void ChecksForCutCucumber(Collider* other, Transform* otherParent);
    void ProcessHorizontalCut();
    void ProcessUndefinedCut();
    void CutCucumber();
    void EndFrameCutM(PersScript& newPersScript);
    void QuickCutPersScript(PersScript& thisPersScript);
    static float FindNearestFloat(float thisFloat, float minusZone, float plusZone);

    // The nudge that moves an upright runner out of a vertical-safe blade.
    static constexpr float kNudge = 0.15f;

  private:
    void AskCutter(PersScript& runner, CutterTarget& target);
    void QueueEndOfFrameCut(PersScript& runner, CutterTarget& target, Behaviour& routineOwner);
    static Routine EndOfFrameCuts(Handle<CutterTrigger> trigger);
    int64_t endOfFrameRoutineFrame = -1;  // the frame whose end the queued cuts wait for
};

}  // namespace holdrun
