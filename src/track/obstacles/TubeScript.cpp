/*
 * Poses a hose each frame from one bend ratio and hangs a nozzle on its end. Update walks the
 * sibling bones in child order, turning each one by BoneAngle and then placing its successor from
 * the result, so a position set in one pass feeds the next. Awake picks the last bone, which the
 * two suction methods rescale while they switch the suction effect.
 */
#include "track/obstacles/TubeScript.h"

#include "platform/core/GameObject.h"
#include "platform/data/Math.h"

namespace holdrun {

void TubeScript::Awake() {
    // A last bone that is already set is kept; otherwise the final child is taken, and with no
    // children the handle stays empty.
    if (Transform* bones = bonesParent.Get(); bones && bones->childCount() > 0 && !lastBone)
        lastBone = bones->GetChild(bones->childCount() - 1);
}

void TubeScript::Update() {
    Transform* bones = bonesParent.Get();
    if (!bones) return;
    const int count = bones->childCount();
    // Bones before startBone keep their pose, and a negative start is raised to 0 so GetChild gets
    // a valid index.
    for (int i = std::max(startBone, 0); i < count; ++i) {
        Transform* bone = bones->GetChild(i);
        // The bones are siblings, so this angle is measured from their shared parent and does not
        // add to the previous bone's turn.
        bone->SetLocalRotation(Euler(0.0f, BoneAngle(i, count), 0.0f));
        if (i + 1 < count)
            bones->GetChild(i + 1)->SetLocalPosition(bone->localPosition() -
                                                     bone->localRotation() * glm::vec3(0, 0, interBoneDist));
    }
    // The nozzle is posed after the loop to pick up this frame's bend, in world space because it
    // need not share the bones' parent.
    Transform* nozzle = nozzleTr.Get();
    if (nozzle && count > 0) {
        const Transform* last = bones->GetChild(count - 1);
        nozzle->SetPositionAndRotation(last->position(), last->rotation());
    }
}

float TubeScript::BoneAngle(int index, int count) const {
    // With 8 bones and startBone 1, bent is 6: bone 4 lies at 3/6 = 0.5 and bone 7 at 1. If the
    // start bone is the last one, bent is 0 and the fraction stays 0 instead of dividing by zero.
    const int bent = count - startBone - 1;
    const float along = bent > 0 ? static_cast<float>(index - startBone) / static_cast<float>(bent) : 0.0f;
    // Without a curve the bend grows evenly; with one, clamping keeps an overshooting curve
    // between minAngle and maxAngle.
    const float k = anglesCurve.empty() ? along : Clamp01(anglesCurve.Evaluate(along));
    return angleRatio * (minAngle + (maxAngle - minAngle) * k);
}

void TubeScript::PersSucked() {
    if (Transform* last = lastBone.Get()) last->SetLocalScale(glm::vec3(maxBoneSize));
    if (GameObject* ps = suckPS.Get()) ps->SetActive(false);
}

void TubeScript::PersUnSucked() {
    if (Transform* last = lastBone.Get()) last->SetLocalScale(glm::vec3(defaultBoneSize));
    if (GameObject* ps = suckPS.Get()) ps->SetActive(true);
}

void TubeScript::DescribeFields(FieldVisitor& v) {
    v.Reference("bonesParent", bonesParent);
    v.Setting("startBone", startBone);
    v.Setting("minAngle", minAngle);
    v.Setting("maxAngle", maxAngle);
    v.Setting("interBoneDist", interBoneDist);
    v.Reference("nozzleTr", nozzleTr);
    v.Setting("maxBoneSize", maxBoneSize);
    v.Setting("defaultBoneSize", defaultBoneSize);
    v.Reference("suckPS", suckPS);
    v.State("angleRatio", angleRatio);
    v.Reference("lastBone", lastBone);
}

void TubeScript::DescribeMethods(MethodVisitor& m) {
    m.Method<&TubeScript::PersSucked>("PersSucked");
    m.Method<&TubeScript::PersUnSucked>("PersUnSucked");
}

}  // namespace holdrun
