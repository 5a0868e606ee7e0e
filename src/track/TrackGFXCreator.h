#pragma once
// An optional line along a track part, drawn once from its path; with fadeLine only a stretch
// ahead of the runner shows, fading in and out again.
#include "platform/core/Component.h"

namespace holdrun {

class LineRenderer;
class PersScript;
class SplineFollower;

class TrackGFXCreator final : public ComponentOf<TrackGFXCreator> {
  public:
    // Settings.
    Handle<SplineFollower> splineFollower;  // on the part's path; moved along it to sample the line
    Handle<LineRenderer> lineRenderer;
    Handle<PersScript> persScript;  // the runner the line fades ahead of; the player's when not set
    int resolution = 100;
    bool rewriteLine = false;  // replace a line that already has points
    bool fadeLine = true;
    float maxVisibleDistance = 30.0f;

    // State.
    float maxVisibleRatio = 0.0f;
    float minVisibleRatio = 0.0f;
    bool lineDrawn = false;

    void FixedUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    void DrawLine(const PersScript* runner);
    void FadeAhead(const PersScript& runner);
};

}  // namespace holdrun
