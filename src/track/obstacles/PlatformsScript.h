#pragma once
// Moving platforms: platforms that shuttle back and forth between a start and a finish on the
// track, each in the opposite phase of its neighbours, so that two neighbours meet end to end
// once a cycle and a runner can step from one to the next.
//
// Its children, in order: the start, the platforms, the finish, each placed on the track by its
// path positioner (by distance). A platform is scaled to (2 x platformDiff, 5, 5) along its own
// axes, its X running down the track, so that it is 4 x platformDiff long.
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"

namespace holdrun {

class SplinePositioner;

class PlatformsScript final : public ComponentOf<PlatformsScript> {
  public:
    // Settings.
    float platformDiff = 1.0f;  // a quarter of a platform's length, metres
    float time_ = 3.0f;         // one back-and-forth, seconds
    // A platform's place in its slot over one cycle: 0 at the near end, 1 at the far end.
    AnimationCurve moveCurve = DefaultMoveCurve();

    // Set-up.
    Handle<SplinePositioner> startPositioner;
    Handle<SplinePositioner> finishPositioner;
    std::vector<Handle<SplinePositioner>> platforms;
    float platformOffset = 0.0f;
    float platformMove = 0.0f;

    // State.
    float timer = 0.0f;

    void Start() override;
    void Update() override;
    void DescribeFields(FieldVisitor& v) override;

    // Out and back: eases out of one end, holds briefly at the other, and comes back.
    static AnimationCurve DefaultMoveCurve();
    // Where platform `index` is, by distance, at cycle time `t` (0 <= t < time_).
    float PlatformDistance(int index, float t) const;

  private:
    void Place(SplinePositioner& platform, float distance) const;
};

}  // namespace holdrun
