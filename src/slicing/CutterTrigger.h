#pragma once
// A blade's volume. Runners' obstacle detectors look for it; the cut decision, the knock and the
// planned cuts come with the cut pipeline.
#include <vector>

#include "platform/core/Component.h"
#include "track/ObstacleEnums.h"

namespace holdrun {

class BoxCollider;
class ObstacleScript;
class PersScript;
class SplinePositioner;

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
    Handle<BoxCollider> boxCollider;

    void Awake() override;
    void Start() override;
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
