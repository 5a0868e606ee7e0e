/*
 * Names the runner's bones and writes a pose onto them. Poses are relative to the rest pose, so
 * Pose::Rest, with identity rotations and no hips offset, brings the body back to it.
 */
#include "content/RunnerRig.h"

namespace holdrun {

const char* RunnerRig::BoneName(ERunnerBone bone) {
    // In the order of ERunnerBone; a new bone needs its name at the same position.
    static constexpr const char* kNames[kBoneCount] = {
        "metarig.067", "spine",  "spine.001",  "spine.002",   "spine.003", "spine.004", "spine.005",
        "thigh.L",     "shin.L", "foot.L",     "thigh.R",     "shin.R",    "foot.R",    "upper_arm.L",
        "forearm.L",   "hand.L", "hand.L.005", "upper_arm.R", "forearm.R", "hand.R",    "hand.R.005",
    };
    const int i = static_cast<int>(bone);
    return i >= 0 && i < kBoneCount ? kNames[i] : "";
}

RunnerRig::Pose RunnerRig::Pose::Rest() {
    Pose p;
    p.rotation.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return p;
}

void RunnerRig::Apply(const Pose& pose) {
    // Starts at 1 because the root is not posed and keeps its transform.
    for (int i = 1; i < kBoneCount; ++i) {
        Transform* t = bones[static_cast<size_t>(i)].Get();
        if (!t) continue;
        glm::vec3 p = restPosition[static_cast<size_t>(i)];
        if (i == static_cast<int>(ERunnerBone::Hips)) p += pose.hipsOffset;
        // The pose multiplies on the right, so it turns the bone about its own rest axes.
        t->SetLocalPositionAndRotation(
            p, restRotation[static_cast<size_t>(i)] * pose.rotation[static_cast<size_t>(i)]);
    }
}

void RunnerRig::DescribeFields(FieldVisitor& v) {
    v.Reference("bones", bones);
    v.State("fromState", fromState);
    v.State("blend", blend);
    v.State("runPhase", runPhase);
    v.State("clipTime", clipTime);
}

}  // namespace holdrun
