/*
 * Moves a part at a speed looked up from its own position and turns it round at each end.
 */
#include "track/obstacles/AnimationScript.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Math.h"

namespace holdrun {

void AnimationScript::Awake() {
    if (!movingPart && transform()->childCount() > 0) movingPart = transform()->GetChild(0);
}

void AnimationScript::FixedUpdate() {
    Transform* part = movingPart.Get();
    if (!part || maxX <= 0.0f) return;
    const float dt = Time::deltaTime();
    glm::vec3 p = part->localPosition();
    // With maxX 2, x = -1 gives (-1 + 2) / 4 = 0.25; the clamp covers a part placed outside the
    // range.
    const float fraction = Clamp01((p.x + maxX) / (2.0f * maxX));
    const float k = speedCurve.empty() ? 1.0f : Clamp01(speedCurve.Evaluate(fraction));
    p.x += direction * Lerp(minSpeed, maxSpeed, k) * dt;
    // The direction is set outright, not negated, so a part that starts beyond an end cannot flip
    // back and forth there.
    if (p.x >= maxX) {
        p.x = maxX;
        direction = -1.0f;
    } else if (p.x <= -maxX) {
        p.x = -maxX;
        direction = 1.0f;
    }
    part->SetLocalPositionAndRotation(
        p, glm::normalize(part->localRotation() * Euler(0.0f, 0.0f, rotationSpeed * dt)));
}

void AnimationScript::DescribeFields(FieldVisitor& v) {
    v.Reference("movingPart", movingPart);
    v.Setting("maxX", maxX);
    v.Setting("minSpeed", minSpeed);
    v.Setting("maxSpeed", maxSpeed);
    v.Setting("rotationSpeed", rotationSpeed);
    v.State("direction", direction);
}

}  // namespace holdrun
