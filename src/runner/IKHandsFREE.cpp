/*
 * Bends each arm towards an attach point chosen by AttachPoint(), using weights that callers set
 * directly or that a timed blend drives for the left hand. AnimationUpdate() does the work in
 * order: advance the blend, make sure the arm bones are known, then solve both arms. BlendIK()
 * only records a request, which AdvanceBlend() carries out over the following ticks.
 */
#include "runner/IKHandsFREE.h"

#include "platform/anim/TwoBoneIK.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "runner/PersScript.h"

namespace holdrun {

void IKHandsFREE::DescribeFields(FieldVisitor& v) {
    v.Reference("RopeAttach", RopeAttach);
    v.Reference("PlaneAttach", PlaneAttach);
    v.Reference("blendToTransform", blendToTransform);
    v.Reference("upperArms", upperArms);
    v.Reference("forearms", forearms);
    v.Reference("hands", hands);
    v.State("attachSet", attachSet);
    for (float& w : positionWeights) v.State("positionWeights", w);
    for (float& w : rotationWeights) v.State("rotationWeights", w);
    v.State("blendingB", blendingB);
    v.State("leftOnBlendTargetB", leftOnBlendTargetB);
    v.State("blendOnB", blendOnB);
    v.State("blendDelay", blendDelay);
    v.State("blendTime", blendTime);
    v.State("blendTimer", blendTimer);
}

void IKHandsFREE::Awake() {
    FindArms();
}

void IKHandsFREE::AnimationUpdate() {
    // Runs before the solve, so this frame's pose already uses the new weights and target.
    AdvanceBlend(Time::deltaTime());
    // Searches again while the left upper arm is unknown, for instance when the rig had no such
    // bone at Awake().
    if (!upperArms[kLeft]) FindArms();
    for (size_t h = 0; h < 2; ++h) {
        Transform* goal = AttachPoint(h);
        Transform *upper = upperArms[h].Get(), *lower = forearms[h].Get(), *end = hands[h].Get();
        // A hand with no goal or an incomplete arm keeps the pose it already has.
        if (!goal || !upper || !lower || !end) continue;
        SolveTwoBoneIK(*upper, *lower, *end,
                       {goal->position(), goal->rotation(), positionWeights[h], rotationWeights[h]});
    }
}

void IKHandsFREE::UsePlaneAttach(Transform* left, Transform* right) {
    PlaneAttach = {left, right};
    attachSet = EIKAttachSet::Plane;
}

// Once a running blend is past its delay, the next tick overwrites the left hand's values set
// here.
void IKHandsFREE::UpdateWeights(float w) {
    positionWeights = {w, w};
    rotationWeights = {w, w};
}

void IKHandsFREE::SetWeights(float position, float rotation) {
    positionWeights = {position, position};
    rotationWeights = {rotation, rotation};
}

void IKHandsFREE::BlendIK(bool blendOn, float delay, float timeToBlend, int weapon) {
    // Without a positive weapon number the request is ignored and a blend already under way goes
    // on.
    if (weapon <= 0) return;
    blendingB = true;
    // A new request sends the left hand back to its ordinary attach point until the delay has
    // passed.
    leftOnBlendTargetB = false;
    blendOnB = blendOn;
    blendDelay = delay;
    blendTime = timeToBlend;
    blendTimer = 0.0f;
}

Transform* IKHandsFREE::AttachPoint(size_t hand) const {
    // The blend target wins over attachSet, even over None, and stays chosen after the blend ends
    // until BlendIK() is called again.
    if (hand == kLeft && leftOnBlendTargetB && blendToTransform) return blendToTransform.Get();
    switch (attachSet) {
        case EIKAttachSet::Rope:
            return RopeAttach[hand].Get();
        case EIKAttachSet::Plane:
            return PlaneAttach[hand].Get();
        case EIKAttachSet::None:
            break;
    }
    return nullptr;
}

void IKHandsFREE::FindArms() {
    static constexpr std::string_view kUpper[2] = {"upper_arm.L", "upper_arm.R"};
    static constexpr std::string_view kFore[2] = {"forearm.L", "forearm.R"};
    for (size_t h = 0; h < 2; ++h) {
        upperArms[h] = PersScript::SearchBone(kUpper[h], transform());
        forearms[h] = PersScript::SearchBone(kFore[h], transform());
        Transform* fore = forearms[h].Get();
        // The hand is taken as the forearm's first child, whatever its name, so child order on the
        // rig matters.
        hands[h] = fore && fore->childCount() > 0 ? fore->GetChild(0) : nullptr;
    }
}

void IKHandsFREE::AdvanceBlend(float deltaTime) {
    if (!blendingB) return;
    blendTimer += deltaTime;
    // During the delay the weights and the target stay as they were.
    if (blendTimer < blendDelay) return;
    leftOnBlendTargetB = true;
    // A blend without length is a switch.
    const float k = blendTime > 0.0f ? Clamp01((blendTimer - blendDelay) / blendTime) : 1.0f;
    // With a delay of 0.2 and a length of 0.5, a timer of 0.3 gives k = 0.2: weight 0.2 when
    // blending on, 0.8 when blending off.
    const float w = blendOnB ? k : 1.0f - k;
    positionWeights[kLeft] = rotationWeights[kLeft] = w;
    if (k >= 1.0f) blendingB = false;
}

}  // namespace holdrun
