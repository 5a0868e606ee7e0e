#pragma once
// Hands a skeleton between its animation and a set of jointed bodies. Each slot pairs a physics
// bone with the animated bone it drives; slots are listed parents first. While the blender is
// enabled it writes the animated bones after the animation phase: all physics at weight 1, all
// animation at weight 0, a blend between while a transition runs.
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class Rigidbody;

enum class ERagdollState { Animated, Ragdoll };

struct RagdollBoneSlot {
    Handle<Transform> physicsBone;  // carries a Rigidbody
    Handle<Transform> animatedBone;
};

class RagdollBlender final : public ComponentOf<RagdollBlender> {
  public:
    // Settings.
    float blendTime = 0.35f;  // seconds a transition takes unless completed at once
    std::vector<RagdollBoneSlot> boneSlots;

    // State.
    ERagdollState state = ERagdollState::Animated;
    float weight = 0.0f;  // 0 animated, 1 physics

    // Puts every physics bone at its animated bone's pose, at rest.
    void SnapToAnimated();
    // Going to the ragdoll, the bodies become free and the pose blends toward them; going back,
    // they are held still and the pose blends from where they lay toward the animation.
    void BeginTransition(ERagdollState to);
    void CompleteTransition();
    bool InTransition() const;
    // The body of slot 0 (the hips), or null.
    Rigidbody* rootBody() const;

    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    void SetKinematic(bool kinematic);
    void Write();

    // The ragdoll's pose when the blend back began, per slot.
    std::vector<glm::vec3> fromPosition;
    std::vector<glm::quat> fromRotation;
};

}  // namespace holdrun
