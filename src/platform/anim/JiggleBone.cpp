#include "platform/anim/JiggleBone.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace holdrun {

void JiggleBone::DescribeFields(FieldVisitor& v) {
    v.Setting("stiffness", stiffness);
    v.Setting("looseStiffness", looseStiffness);
    v.Setting("damping", damping);
    v.Setting("gravity", gravity);
    v.Setting("angleLimit", angleLimit);
    v.Setting("useAngleLimit", useAngleLimit);
    v.Setting("overrideValue", overrideValue);
    v.Setting("tipLength", tipLength);
    v.State("tip", tip);
    v.State("tipVelocity", tipVelocity);
    v.State("primed", primed);
    v.State("lastAngle", lastAngle);
}

void JiggleBone::OnDisable() {
    // A bone switched back on starts from its animated pose, not from where it was left; a copy
    // of a swinging bone (a cut body's) swings on from where its original was.
    primed = false;
}

glm::vec3 JiggleBone::TipLocal() const {
    const Transform* t = transform();
    if (t->childCount() > 0) {
        const glm::vec3 c = t->GetChild(0)->localPosition();
        if (glm::dot(c, c) > 1e-8f) return c;
    }
    return {0.0f, tipLength, 0.0f};
}

void JiggleBone::LateUpdate() {
    Transform* t = transform();
    const glm::vec3 root = t->position();
    const glm::vec3 animatedTip = t->TransformPoint(TipLocal());
    const float length = glm::length(animatedTip - root);
    const float dt = Time::deltaTime();
    if (!primed || !(dt > 0.0f) || !(length > 1e-6f)) {
        tip = animatedTip;
        tipVelocity = glm::vec3(0.0f);
        primed = std::isfinite(animatedTip.x) && std::isfinite(animatedTip.y) && std::isfinite(animatedTip.z);
        lastAngle = 0.0f;
        return;
    }
    const float k = Lerp(stiffness, looseStiffness, Clamp01(overrideValue));
    tipVelocity += ((animatedTip - tip) * k + glm::vec3(0.0f, -gravity, 0.0f)) * dt;
    tipVelocity *= std::exp(-damping * dt);
    tip += tipVelocity * dt;
    // The tip stays on the bone's sphere, so the bone turns and never stretches.
    tip = root + SafeNormalize(tip - root, (animatedTip - root) / length) * length;

    const glm::vec3 from = (animatedTip - root) / length;
    const glm::vec3 to = SafeNormalize(tip - root, from);
    const float cosA = Clamp(glm::dot(from, to), -1.0f, 1.0f);
    float angle = glm::degrees(std::acos(cosA));
    if (!(angle > 1e-3f)) {
        lastAngle = 0.0f;
        return;
    }
    const glm::vec3 axis = SafeNormalize(glm::cross(from, to), glm::vec3(1.0f, 0.0f, 0.0f));
    if (useAngleLimit && angle > angleLimit) {
        angle = std::max(0.0f, angleLimit);
        // The spring is held at the limit too, or it would wind up beyond it.
        tip = root + glm::angleAxis(glm::radians(angle), axis) * from * length;
    }
    t->SetRotation(glm::angleAxis(glm::radians(angle), axis) * t->rotation());
    lastAngle = angle;
}

}  // namespace holdrun
