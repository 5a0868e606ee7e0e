#pragma once
// Anchored layout of an interface element, beside the object's Transform. The anchors are
// fractions of the parent's rectangle; the pivot is the fraction of this rectangle that sits at
// the anchored position; sizes and offsets are in canvas units, which the canvas scales to
// pixels. The object's local scale scales the rectangle about its pivot. The values are set
// through setters so that the canvas lays out again only after a change.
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
    const glm::vec2& anchorMin() const { return anchorMinValue; }
    const glm::vec2& anchorMax() const { return anchorMaxValue; }
    const glm::vec2& pivot() const { return pivotValue; }
    const glm::vec2& anchoredPosition() const { return anchoredPositionValue; }
    const glm::vec2& sizeDelta() const { return sizeDeltaValue; }
    void SetAnchorMin(const glm::vec2& v) { Set(anchorMinValue, v); }
    void SetAnchorMax(const glm::vec2& v) { Set(anchorMaxValue, v); }
    void SetPivot(const glm::vec2& v) { Set(pivotValue, v); }
    void SetAnchoredPosition(const glm::vec2& v) { Set(anchoredPositionValue, v); }
    void SetSizeDelta(const glm::vec2& v) { Set(sizeDeltaValue, v); }

    // Fills the parent, inset by `margin` canvas units on every side.
    void Stretch(float margin = 0.0f);
    // Anchors and pivot at one point of the parent (both in 0..1), with a fixed size.
    void Place(const glm::vec2& anchor, const glm::vec2& position, const glm::vec2& size);

    // Written by the canvas layout pass.
    ScreenRect screenRect;
    float pixelScale = 1.0f;  // canvas units to pixels, times the scales of this element and above

    // Lays this element out inside its parent's rectangle.
    void LayoutIn(const ScreenRect& parent, float parentPixelScale);

  private:
    static void Set(glm::vec2& field, const glm::vec2& v);

    glm::vec2 anchorMinValue{0.5f};
    glm::vec2 anchorMaxValue{0.5f};
    glm::vec2 pivotValue{0.5f};
    glm::vec2 anchoredPositionValue{0.0f};
    glm::vec2 sizeDeltaValue{100.0f};
};

}  // namespace holdrun
