#pragma once
// Analytic two-bone IK on a limb of transforms (upper, lower, end): the limb bends in the plane it
// already bends in, so the elbow keeps its side. A goal out of reach straightens the limb toward it.
#include "platform/data/Math.h"

namespace holdrun {

class Transform;

struct TwoBoneGoal {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;  // 0..1
    float rotationWeight = 0.0f;  // 0..1
};

void SolveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal);

}  // namespace holdrun
