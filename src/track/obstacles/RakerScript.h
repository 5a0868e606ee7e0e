#pragma once
// The rake's driver: its head rides its own path (the positioner's distance is animated by the
// rake's clip); between StartWorking and EndWorking it measures how far along the path the head
// is, which is where raked runners are carried to (`forwardOffset` + `thisDistance` on their path).
// It sits on the rake's volume: a runner's body touching it while it works is raked, once, and
// every raked runner is let go when the stroke ends.
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"
#include "track/ObstacleScript.h"

namespace holdrun {

class BoxCollider;
class Collider;
class PersScript;
class SplinePositioner;

class RakerScript final : public ComponentOf<RakerScript>, public IRakeDriver {
  public:
    // Settings.
    Handle<SplinePositioner> splinePositioner;  // the rake's head on its own path
    float forwardOffset = 0.0f;
    float distanceDrag = 2.0f;
    float reviveTime = 8.6f;

    // State.
    Handle<BoxCollider> boxCollider;
    bool isWorking = false;
    float overallDistance = 0.0f;  // the path's length
    float startDistance = 0.0f;    // where the head was when the stroke began
    float thisDistance = 0.0f;
    std::vector<Handle<PersScript>> rakedPersScripts;

    void Start() override;
    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;
    void OnTriggerEnter(Collider& other) override;

    void StartWorking() override;
    void EndWorking() override;

  private:
    // The path is read again only when the rake has been moved, as the track places it.
    void RebuildPathIfMoved();

    glm::mat4 pathPlacedAt{0.0f};
};

}  // namespace holdrun
