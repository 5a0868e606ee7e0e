#pragma once
// Confetti over the win screen: coloured flakes that fall from above the screen, sway and flip,
// once each time the object is shown. The flakes are made by the builder; nothing is allocated
// while they fall.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace holdrun {

class ConfettiView final : public ComponentOf<ConfettiView> {
  public:
    // ---- settings ----
    std::vector<Handle<RectTransform>> flakes;
    float fallSpeed = 620.0f;  // canvas units a second
    float height = 1920.0f;    // of the area the flakes cross
    float width = 1080.0f;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void OnEnable() override;

    // ---- ticks ----
    void Update() override;

  private:
    struct Flake {
        glm::vec2 position{0.0f};
        float speed = 1.0f;
        float phase = 0.0f;
        float spin = 1.0f;
    };
    std::vector<Flake> state;
    float elapsed = 0.0f;
};

}  // namespace holdrun
