#pragma once
// Anchored layout of an interface element, beside the object's Transform. The anchors are
// fractions of the parent's rectangle; the pivot is the fraction of this rectangle that sits at
// the anchored position; sizes and offsets are in canvas units, which the canvas scales to
// pixels. The object's local scale scales the rectangle about its pivot.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

struct ScreenRect {
    glm::vec2 min{0.0f};  // pixels from the bottom-left corner of the window
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform final : public ComponentOf<RectTransform, Component> {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Fills the parent, inset by `margin` canvas units on every side.
    void Stretch(float margin = 0.0f);
    // Anchors and pivot at one point of the parent (both in 0..1), with a fixed size.
    void Place(const glm::vec2& anchor, const glm::vec2& position, const glm::vec2& size);

    // Written by the canvas layout pass.
    ScreenRect screenRect;
    float pixelScale = 1.0f;  // canvas units to pixels, times the scales of this element and above

    // Lays this element out inside its parent's rectangle.
    void LayoutIn(const ScreenRect& parent, float parentPixelScale);
};

}  // namespace holdrun
