#pragma once
// Moves an interface element away from its place by `offset` times `distance`: a clip animates
// the offset (1 away, 0 in place) so a panel can slide in. The place is where the builder put it.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class UiSlide final : public ComponentOf<UiSlide> {
  public:
    // ---- settings ----
    glm::vec2 distance{0.0f, -700.0f};
    float offset = 0.0f;  // animated

    void DescribeFields(FieldVisitor& v) override {
        v.Setting("distance", distance);
        v.Setting("offset", offset);
        v.State("rest", rest);
        v.State("applied", applied);
    }

    void Awake() override;
    void LateUpdate() override;

  private:
    glm::vec2 rest{0.0f};
    float applied = 0.0f;
};

}  // namespace holdrun
