#include "track/obstacles/BlenderControll.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Math.h"

namespace holdrun {

void BlenderControll::LateUpdate() {
    Transform* rotor = rotationTransform.Get();
    if (!rotor) return;
    const float turn = kRotorDegreesPerSecond * Time::deltaTime();
    rotor->SetLocalRotation(glm::normalize(rotor->localRotation() * Euler(0.0f, turn, 0.0f)));
}

void BlenderControll::DescribeFields(FieldVisitor& v) {
    v.Reference("rotationTransform", rotationTransform);
    v.Reference("animations", animations);
    v.Reference("freshTransform", freshTransform);
    v.State("onStartBlend", onStartBlend);
}

void BlenderControll::DescribeMethods(MethodVisitor& m) {
    m.Method<&BlenderControll::StopMixer>("StopMixer");
}

// Runners caught under the lid come with the mixer injury; until then there is no one to let out.
void BlenderControll::StopMixer() {}

}  // namespace holdrun
