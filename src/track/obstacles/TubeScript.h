#pragma once
// The vacuum's hose: a chain of bones that bends by `angleRatio` (animated, -1..1), each bone
// turned about its up axis by more the further along it lies (`anglesCurve`), the next one placed
// `interBoneDist` behind it; the nozzle rides on the last bone. The nozzle swells while it holds
// a runner.
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Methods.h"

namespace holdrun {

class TubeScript final : public ComponentOf<TubeScript> {
  public:
    // Settings.
    Handle<Transform> bonesParent;
    int startBone = 0;
    float minAngle = 0.0f;
    float maxAngle = 45.0f;
    AnimationCurve anglesCurve;  // bone fraction along the bent part to 0..1 between the angles
    float interBoneDist = 0.75f;
    Handle<Transform> nozzleTr;
    float maxBoneSize = 1.6f;
    float defaultBoneSize = 1.0f;
    Handle<GameObject> suckPS;

    // State.
    float angleRatio = 0.0f;  // animated
    Handle<Transform> lastBone;

    void Awake() override;
    void Update() override;
    void DescribeFields(FieldVisitor& v) override;
    void DescribeMethods(MethodVisitor& m) override;

    void PersSucked();
    void PersUnSucked();

    // The turn of bone `index` of `count` for the current ratio, degrees.
    float BoneAngle(int index, int count) const;
};

}  // namespace holdrun
