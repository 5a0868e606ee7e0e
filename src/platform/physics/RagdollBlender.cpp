/*
 * Moves a skeleton between animation and physics by steering one number, `weight`, toward the end
 * that `state` names. `BeginTransition` sets the state and the bodies' kinematic flag,
 * `LateUpdate` then advances the weight each frame, and `Write` mixes the two poses into the
 * animated bones. On the way back to animation the mix uses a pose captured at the start, not the
 * live bodies.
 */
#include "platform/physics/RagdollBlender.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace holdrun {

// Leaves `state` and `weight` alone. `BeginTransition` does not call this, so a caller who wants
// the bodies to start from the current animation has to do it first.
void RagdollBlender::SnapToAnimated() {
    for (const RagdollBoneSlot& s : boneSlots) {
        Transform* physics = s.physicsBone.Get();
        const Transform* animated = s.animatedBone.Get();
        if (!physics || !animated) continue;
        physics->SetPositionAndRotation(animated->position(), animated->rotation());
        if (auto* rb = physics->gameObject()->GetComponent<Rigidbody>()) {
            // The pose alone is not enough: a body would carry its old speed into the new pose.
            rb->SetVelocity(glm::vec3(0.0f));
            rb->SetAngularVelocity(glm::vec3(0.0f));
        }
    }
}

// `weight` is not reset, so a transition reversed halfway continues from the blend already
// reached.
void RagdollBlender::BeginTransition(ERagdollState to) {
    state = to;
    SetKinematic(to == ERagdollState::Animated);
    if (to != ERagdollState::Animated) return;
    // Capacity is kept from the first blend back, so later ones do not allocate.
    fromPosition.resize(boneSlots.size());
    fromRotation.resize(boneSlots.size());
    for (size_t i = 0; i < boneSlots.size(); ++i) {
        const Transform* physics = boneSlots[i].physicsBone.Get();
        // A missing bone still fills its entry, which keeps the indices in line with `boneSlots`.
        fromPosition[i] = physics ? physics->position() : glm::vec3(0.0f);
        fromRotation[i] = physics ? physics->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
}

void RagdollBlender::CompleteTransition() {
    weight = state == ERagdollState::Ragdoll ? 1.0f : 0.0f;
    if (IsActiveAndEnabled()) Write();
}

bool RagdollBlender::InTransition() const {
    // Exact float comparison works because `LateUpdate` clamps onto the target itself.
    return weight != (state == ERagdollState::Ragdoll ? 1.0f : 0.0f);
}

Rigidbody* RagdollBlender::rootBody() const {
    if (boneSlots.empty()) return nullptr;
    const Transform* root = boneSlots.front().physicsBone.Get();
    return root ? root->gameObject()->GetComponent<Rigidbody>() : nullptr;
}

void RagdollBlender::LateUpdate() {
    const float target = state == ERagdollState::Ragdoll ? 1.0f : 0.0f;
    // With `blendTime` 0.35 and a frame of 0.07 s the weight moves by 0.2; a `blendTime` of 0
    // finishes in one call.
    const float step = blendTime > 0.0f ? Time::deltaTime() / blendTime : 1.0f;
    weight = weight < target ? std::min(target, weight + step) : std::max(target, weight - step);
    Write();
}

void RagdollBlender::Write() {
    if (weight <= 0.0f) return;
    // If the captured pose does not match the slot count, the live physics bones are used instead.
    const bool back = state == ERagdollState::Animated && fromPosition.size() == boneSlots.size();
    for (size_t i = 0; i < boneSlots.size(); ++i) {
        Transform* animated = boneSlots[i].animatedBone.Get();
        const Transform* physics = boneSlots[i].physicsBone.Get();
        if (!animated || !physics) continue;
        const glm::vec3 p = back ? fromPosition[i] : physics->position();
        const glm::quat r = back ? fromRotation[i] : physics->rotation();
        // At weight 0.25 the bone turns a quarter of the way from its animated rotation to the
        // physics one.
        const glm::quat rotation = glm::slerp(animated->rotation(), r, weight);
        // Only the first slot moves: the others keep their bone lengths and follow by rotation.
        if (i == 0)
            animated->SetPositionAndRotation(glm::mix(animated->position(), p, weight), rotation);
        else
            animated->SetRotation(rotation);
    }
}

void RagdollBlender::SetKinematic(bool kinematic) {
    for (const RagdollBoneSlot& s : boneSlots)
        if (Transform* physics = s.physicsBone.Get())
            if (auto* rb = physics->gameObject()->GetComponent<Rigidbody>()) rb->isKinematic = kinematic;
}

void RagdollBlender::DescribeFields(FieldVisitor& v) {
    v.Setting("blendTime", blendTime);
    for (RagdollBoneSlot& s : boneSlots) {
        v.Reference("physicsBone", s.physicsBone);
        v.Reference("animatedBone", s.animatedBone);
    }
    v.State("state", state);
    v.State("weight", weight);
}

}  // namespace holdrun
