/*
 * Keeps scene objects in step with a path. The computer's Rebuild must run first, since the
 * follower and positioner evaluate the path it stored.
 */
#include "platform/anim/SplineComputer.h"

#include "platform/core/GameObject.h"

namespace holdrun {

void SplineComputer::Rebuild() {
    std::vector<SplinePoint> points;
    // Without a nodes object the list stays empty, which gives a path of length 0 at the origin.
    if (Transform* nodes = nodesParent.Get()) {
        points.reserve(static_cast<size_t>(nodes->childCount()));
        for (Transform* node : nodes->GetChildren()) points.push_back({node->position(), node->up()});
    }
    path.SetPoints(std::move(points));
}

void SplineFollower::FollowNow() {
    SplineComputer* s = spline.Get();
    if (!s) return;
    lastSample = s->EvaluateAtDistance(distance);
    glm::vec3 p = lastSample.position + lastSample.right * offset.x + lastSample.up * offset.y;
    // Only x and z follow the path here; the height stays the object's own.
    if (!applyHeight) p.y = transform()->position().y;
    if (applyRotation) {
        transform()->SetPositionAndRotation(p, LookRotation(lastSample.forward, lastSample.up));
    } else {
        transform()->SetPosition(p);
    }
}

void SplinePositioner::Rebuild() {
    SplineComputer* s = spline.Get();
    if (!s) return;
    const SplineSample sample = s->EvaluateAtDistance(distance);
    // The offset is multiplied on the right, so it turns about the path's axes, not the world's.
    const glm::quat r =
        LookRotation(sample.forward, sample.up) * Euler(rotationOffset.x, rotationOffset.y, rotationOffset.z);
    transform()->SetPositionAndRotation(sample.position, r);
}

}  // namespace holdrun
