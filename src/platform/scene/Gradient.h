#pragma once
// A colour and an alpha ramp by keys over [0, 1], held in place so that setting it every frame
// never allocates. Between keys the values are blended linearly; before the first and after the
// last they hold.
#include <array>

#include "platform/data/Math.h"

namespace holdrun {

class Gradient {
  public:
    static constexpr int kMaxKeys = 8;
    struct ColorKey {
        glm::vec3 color{1.0f};
        float time = 0.0f;
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
    };

    // Keys past kMaxKeys are dropped; keys are expected in rising time.
    void SetKeys(std::initializer_list<ColorKey> colors, std::initializer_list<AlphaKey> alphas);
    bool empty() const { return colorCount == 0 && alphaCount == 0; }
    glm::vec4 Evaluate(float t) const;

  private:
    std::array<ColorKey, kMaxKeys> colorKeys{};
    std::array<AlphaKey, kMaxKeys> alphaKeys{};
    int colorCount = 0;
    int alphaCount = 0;
};

}  // namespace holdrun
