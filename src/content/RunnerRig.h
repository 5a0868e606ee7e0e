#pragma once
// The runner body's skeleton as the animation clips address it: every bone by role, with its
// rest pose, and the little state the state machine keeps per body (the pose it blends from).
// The bones carry the names the runner code looks up ("metarig.067", "spine" .. "spine.005",
// "thigh.L", "upper_arm.R", "hand.R.005", ...).
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/data/Math.h"

namespace holdrun {

enum class ERunnerBone : int {
    Root,
    Hips,
    Spine1,
    Spine2,
    Spine3,
    Head,     // "spine.004": the fifth spine bone, which carries the arms
    HeadTop,  // "spine.005": the head bone's first child (the marker above the head follows it)
    ThighL,
    ShinL,
    FootL,
    ThighR,
    ShinR,
    FootR,
    UpperArmL,
    ForearmL,
    HandL,
    FingersL,
    UpperArmR,
    ForearmR,
    HandR,
    FingersR,
    Count,
};

class RunnerRig final : public ComponentOf<RunnerRig> {
  public:
    static constexpr int kBoneCount = static_cast<int>(ERunnerBone::Count);
    static const char* BoneName(ERunnerBone bone);

    std::array<Handle<Transform>, kBoneCount> bones;
    std::array<glm::vec3, kBoneCount> restPosition{};
    std::array<glm::quat, kBoneCount> restRotation{};

    Transform* Bone(ERunnerBone b) const { return bones[static_cast<size_t>(b)].Get(); }

    // A full pose: one local rotation per bone and the hips' offset from rest.
    struct Pose {
        std::array<glm::quat, kBoneCount> rotation;
        glm::vec3 hipsOffset{0.0f};
        static Pose Rest();
    };
    void Apply(const Pose& pose);

    // The state machine's per-body memory.
    int fromState = 0;   // the state the last fade went to
    float blend = 1.0f;  // 0 at a fade's start, 1 once it is done
    float runPhase = 0.0f;
    float clipTime = 0.0f;    // seconds into the state at the state's own rate
    double eventClock = 0.0;  // cycles (loops) or seconds (one-shots) its events are timed on
    Pose fromPose = Pose::Rest();
    Pose lastPose = Pose::Rest();

    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
