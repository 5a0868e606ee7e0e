#pragma once
// A tinted picture filling its rectangle: a texture (white when none), a part of it (uvRect),
// an optional nine-slice border that keeps rounded corners round at any size, and a horizontal
// fill for bars.
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/scene/Texture2D.h"

namespace holdrun {

class Image final : public ComponentOf<Image, Graphic> {
  public:
    std::shared_ptr<Texture2D> texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in texture space
    float sliceBorder = 0.0f;                  // texels of the texture kept unstretched at each edge
    float sliceScale = 1.0f;                   // canvas units per border texel
    bool filled = false;
    float fillAmount = 1.0f;  // 0..1 from the left when filled
    bool preserveAspect = false;
};

}  // namespace holdrun
