#pragma once
// The hands' IK on a runner body: after the clip has posed the arms, each hand reaches for its
// attach point (a rope's hand targets or a plane's grips) by its position and rotation weights.
#include <array>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class Transform;

enum class EIKAttachSet : int { None, Rope, Plane };

class IKHandsFREE final : public ComponentOf<IKHandsFREE> {
  public:
    static constexpr size_t kLeft = 0, kRight = 1;

    // ---- settings ----
    std::array<Handle<Transform>, 2> RopeAttach;   // the rope's hand targets, left then right
    std::array<Handle<Transform>, 2> PlaneAttach;  // a plane's grips, given when it is taken
    Handle<Transform> blendToTransform;            // where BlendIK moves the left hand
    std::array<Handle<Transform>, 2> upperArms;    // found on the rig at awake
    std::array<Handle<Transform>, 2> forearms;
    std::array<Handle<Transform>, 2> hands;

    // ---- state ----
    EIKAttachSet attachSet = EIKAttachSet::None;
    std::array<float, 2> positionWeights{1.0f, 1.0f};
    std::array<float, 2> rotationWeights{0.0f, 0.0f};
    bool blendingB = false;
    bool leftOnBlendTargetB = false;  // the left hand has gone over to blendToTransform
    bool blendOnB = true;
    float blendDelay = 0.0f;
    float blendTime = 0.0f;
    float blendTimer = 0.0f;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void Awake() override;

    // ---- ticks ----
    void AnimationUpdate() override;

    // ---- operations ----
    void UseRopeAttach() { attachSet = EIKAttachSet::Rope; }
    void UsePlaneAttach(Transform* left, Transform* right);
    void UpdateWeights(float w);
    void SetWeights(float position, float rotation);
    void BlendIK(bool blendOn, float delay, float timeToBlend, int weapon);
    // Where a hand is sent this frame; null when that hand is free.
    Transform* AttachPoint(size_t hand) const;

  private:
    void FindArms();
    void AdvanceBlend(float deltaTime);
};

}  // namespace holdrun
