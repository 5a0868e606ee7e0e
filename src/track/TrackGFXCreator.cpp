/*
 * Samples a part's path into a line and fades that line around a stretch ahead of the runner. The
 * first physics step draws the line and works out the fade's ratios, and the transparency is then
 * rebuilt on that step and the later ones.
 */
#include "track/TrackGFXCreator.h"

#include <algorithm>

#include "platform/anim/SplineComputer.h"
#include "platform/core/Transform.h"
#include "platform/scene/LineRenderer.h"
#include "runner/PersScript.h"

namespace holdrun {

void TrackGFXCreator::DescribeFields(FieldVisitor& v) {
    v.Reference("splineFollower", splineFollower);
    v.Reference("lineRenderer", lineRenderer);
    v.Reference("persScript", persScript);
    v.Setting("resolution", resolution);
    v.Setting("rewriteLine", rewriteLine);
    v.Setting("fadeLine", fadeLine);
    v.Setting("maxVisibleDistance", maxVisibleDistance);
    v.State("maxVisibleRatio", maxVisibleRatio);
    v.State("minVisibleRatio", minVisibleRatio);
    v.State("lineDrawn", lineDrawn);
}

void TrackGFXCreator::FixedUpdate() {
    const PersScript* runner = persScript ? persScript.Get() : PersScript::playerPersScript.Get();
    if (!lineDrawn) DrawLine(runner);
    if (fadeLine && runner) FadeAhead(*runner);
}

void TrackGFXCreator::DrawLine(const PersScript* runner) {
    // Set before the checks, so a missing follower or line is not tried again on the next step.
    lineDrawn = true;
    SplineFollower* follower = splineFollower.Get();
    LineRenderer* line = lineRenderer.Get();
    if (!follower || !line) return;
    if (const SplineComputer* path = follower->spline.Get();
        path && (rewriteLine || line->positionCount() == 0)) {
        // One point more than the resolution, so both ends are included: 100 gives 101 points, one
        // per hundredth of the path. A resolution of 0 or less leaves a single point at the start.
        const int count = std::max(resolution, 0) + 1;
        const float length = path->CalculateLength();
        line->SetPositionCount(count);
        for (int i = 0; i < count; ++i) {
            const float percent = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
            follower->SetDistance(percent * length);
            // Moves the follower at once, so the position read next belongs to this sample.
            follower->FollowNow();
            line->SetPosition(i, follower->transform()->position());
        }
    }
    const float trackLength = runner ? runner->trackLength : 0.0f;
    maxVisibleRatio = trackLength > 0.0f ? maxVisibleDistance / trackLength : 0.0f;
    minVisibleRatio = maxVisibleRatio / 3.0f;
}

void TrackGFXCreator::FadeAhead(const PersScript& runner) {
    LineRenderer* line = lineRenderer.Get();
    if (!line || runner.trackLength <= 0.0f) return;
    // Halfway along a 120 m part with 30 m visible, the line is clear at 0.5, full at about 0.583
    // and clear again at 0.75.
    const float p = runner.thisDistance / runner.trackLength;
    line->colorGradient.SetKeys({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}},
                                {{0.0f, p}, {1.0f, p + minVisibleRatio}, {0.0f, p + maxVisibleRatio}});
}

}  // namespace holdrun
