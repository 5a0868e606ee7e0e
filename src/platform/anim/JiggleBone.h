#pragma once
// A bone that lags behind the animation: its tip is a damped spring chasing the animated tip, and
// the bone turns toward where the spring is, after the animation has posed it (late tick).
// `overrideValue` frees the spring (1: loose, only `looseStiffness` pulls it back; 0: `stiffness`);
// with `useAngleLimit` the turn away from the animated pose never exceeds `angleLimit` degrees.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class JiggleBone final : public ComponentOf<JiggleBone> {
  public:
    // ---- settings ----
    float stiffness = 140.0f;      // pull toward the animated tip, 1/s^2
    float looseStiffness = 45.0f;  // the pull at override value 1
    float damping = 12.0f;         // 1/s
    float gravity = 0.0f;          // extra downward pull on the tip, m/s^2
    float angleLimit = 25.0f;      // degrees
    bool useAngleLimit = true;
    float overrideValue = 0.0f;  // 0..1
    float tipLength = 0.2f;      // used when the bone has no child to aim at

    // ---- state ----
    glm::vec3 tip{0.0f};
    glm::vec3 tipVelocity{0.0f};
    bool primed = false;
    float lastAngle = 0.0f;  // degrees of the last frame's turn away from the animation

    void DescribeFields(FieldVisitor& v) override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    glm::vec3 TipLocal() const;
};

}  // namespace holdrun
