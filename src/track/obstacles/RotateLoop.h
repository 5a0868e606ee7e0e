#pragma once
// Spins its object without end: each frame its rotation turns by `m_Rotation` (Euler degrees),
// counted per frame at 60 frames a second so the spin does not hang on the frame rate.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class RotateLoop final : public ComponentOf<RotateLoop> {
  public:
    // Settings.
    glm::vec3 m_Rotation{0.0f};

    void Update() override;
    void DescribeFields(FieldVisitor& v) override { v.Setting("m_Rotation", m_Rotation); }
};

}  // namespace holdrun
