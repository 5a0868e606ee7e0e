/*
 * Stretches a chain of coils along a path and hangs an object from its end. Update turns
 * springRatio into a length, spreads the positioners over it and then tilts the bones along the
 * chain. LateUpdate places the hanging object from the positions Update has left. The path itself
 * is rebuilt only when its nodes have moved.
 */
#include "track/obstacles/SpringScript.h"

#include "platform/anim/SplineComputer.h"
#include "platform/core/Transform.h"

namespace holdrun {
namespace {

// A rotation whose up axis is `up`.
glm::quat UpAlong(const glm::vec3& up) {
    const glm::vec3 u = SafeNormalize(up, glm::vec3(0, 1, 0));
    // A second axis nearly parallel to u would make the cross product vanish. For a spring hanging
    // straight down u is (0, -1, 0), so z is taken.
    const glm::vec3 side = std::abs(u.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    // The double cross product keeps the part of side at right angles to u; for that hanging
    // spring it is z itself.
    const glm::vec3 forward = glm::normalize(glm::cross(glm::cross(u, side), u));
    return LookRotation(forward, u);
}

}  // namespace

void SpringScript::Update() {
    // Comes first, because the positioners read their places from this path.
    RebuildPathIfMoved();
    const size_t n = positioners.size();
    // A ratio outside 0 to 1 is held at the nearer end. With 0.6 and 3.15 as limits, 0.5 gives
    // 1.875.
    const float d = minDistance + Clamp01(springRatio) * (maxDistance - minDistance);
    for (size_t i = 0; i < n; ++i) {
        SplinePositioner* p = positioners[i].Get();
        if (!p) continue;
        // The first coil stays at the path's start and the last is at d; of nine, the fifth is
        // halfway. A single coil stays at 0, which avoids dividing by zero.
        p->distance = n > 1 ? d * static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        p->Rebuild();
    }
    // A separate pass, since each direction needs the neighbour's new position. The last bone has
    // no next one and takes its direction from the one before.
    for (size_t i = 0; i < bones.size(); ++i) {
        Transform* bone = bones[i].Get();
        if (!bone) continue;
        const Transform* next = i + 1 < bones.size() ? bones[i + 1].Get() : nullptr;
        const Transform* previous = i > 0 ? bones[i - 1].Get() : nullptr;
        if (next)
            bone->SetRotation(UpAlong(next->position() - bone->position()));
        else if (previous)
            bone->SetRotation(UpAlong(bone->position() - previous->position()));
    }
}

void SpringScript::LateUpdate() {
    Transform* head = manipulatedObject.Get();
    const size_t n = bones.size();
    // Two coils are needed for a direction; with fewer the head stays where it is.
    if (!head || n < 2 || !bones[n - 1] || !bones[n - 2]) return;
    // The parents are the objects the positioners move, so the bones' own tilt plays no part here.
    const Transform* last = bones[n - 1].Get()->parent();
    const Transform* beforeLast = bones[n - 2].Get()->parent();
    if (!last || !beforeLast) return;
    head->SetPositionAndRotation(last->position(), UpAlong(last->position() - beforeLast->position()));
}

void SpringScript::DescribeFields(FieldVisitor& v) {
    v.Setting("minDistance", minDistance);
    v.Setting("maxDistance", maxDistance);
    v.Reference("positioners", positioners);
    v.Reference("bones", bones);
    v.Reference("manipulatedObject", manipulatedObject);
    v.State("springRatio", springRatio);
}

void SpringScript::RebuildPathIfMoved() {
    // Only the first positioner's path is watched, so the coils have to share one path.
    SplinePositioner* first = positioners.empty() ? nullptr : positioners.front().Get();
    SplineComputer* path = first ? first->spline.Get() : nullptr;
    Transform* nodes = path ? path->nodesParent.Get() : nullptr;
    if (!nodes) return;
    const glm::mat4& placed = nodes->localToWorldMatrix();
    if (placed == pathPlacedAt) return;
    pathPlacedAt = placed;
    path->Rebuild();
}

}  // namespace holdrun
