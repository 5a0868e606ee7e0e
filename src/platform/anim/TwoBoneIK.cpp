#include "platform/anim/TwoBoneIK.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace holdrun {
namespace {

constexpr float kEpsilon = 1e-4f;
const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    return std::acos(Clamp(glm::dot(SafeNormalize(a), SafeNormalize(b)), -1.0f, 1.0f));
}

// The turn that takes direction `from` onto direction `to`.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < kEpsilon) return kNoTurn;
    return glm::angleAxis(AngleBetween(from, to), glm::normalize(axis));
}

}  // namespace

void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal) {
    const float wp = goal.positionWeight, wr = goal.rotationWeight;
    if (!std::isfinite(wp) || !std::isfinite(wr)) return;
    if (wp > 0.0f && std::isfinite(glm::dot(goal.position, goal.position))) {
        const glm::vec3 a = upper.position(), b = lower.position(), c = end.position();
        const glm::vec3 t = c + (goal.position - c) * Clamp01(wp);
        const float lab = glm::length(b - a), lcb = glm::length(c - b);
        if (lab > kEpsilon && lcb > kEpsilon) {
            // The elbow opens or closes until the limb spans the distance to the goal, in the
            // plane it bends in now (a straight limb bends toward its forward side).
            const float lat =
                Clamp(glm::length(t - a), std::fabs(lab - lcb) + kEpsilon, lab + lcb - kEpsilon);
            const float elbowWanted =
                std::acos(Clamp((lab * lab + lcb * lcb - lat * lat) / (2.0f * lab * lcb), -1.0f, 1.0f));
            glm::vec3 axis = glm::cross(c - a, b - a);
            if (glm::length(axis) < kEpsilon) axis = glm::cross(c - a, upper.forward());
            if (glm::length(axis) >= kEpsilon) {
                const float elbowNow = AngleBetween(a - b, c - b);
                lower.SetRotation(glm::angleAxis(elbowWanted - elbowNow, glm::normalize(axis)) *
                                  lower.rotation());
            }
            // Then the whole limb turns about the shoulder to point at the goal.
            upper.SetRotation(FromTo(end.position() - a, t - a) * upper.rotation());
        }
    }
    if (wr > 0.0f && std::isfinite(glm::length(goal.rotation)))
        end.SetRotation(Slerp(end.rotation(), goal.rotation, Clamp01(wr)));
}

}  // namespace holdrun
