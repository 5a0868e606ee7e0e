/*
 * Stores anchored layout values and turns them into pixel rectangles. Stretch and Place are
 * sequences of setters, and the setters go through Set, which flags a change; LayoutIn then
 * computes this rectangle from the parent's, so a parent has to be laid out before its children.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"

namespace holdrun {

void RectTransform::Set(glm::vec2& field, const glm::vec2& v) {
    // An equal value raises no flag, so a position may be written every frame without forcing a
    // new layout.
    if (field == v) return;
    field = v;
    GameObject::MarkStructureChanged();
}

void RectTransform::Stretch(float margin) {
    SetAnchorMin(glm::vec2(0.0f));
    SetAnchorMax(glm::vec2(1.0f));
    SetPivot(glm::vec2(0.5f));
    SetAnchoredPosition(glm::vec2(0.0f));
    // With the anchors on the parent's corners, the size is the parent's plus this delta: a margin
    // of 10 in a parent 200 wide gives 200 - 20 = 180.
    SetSizeDelta(glm::vec2(-2.0f * margin));
}

void RectTransform::Place(const glm::vec2& anchor, const glm::vec2& position, const glm::vec2& size) {
    SetAnchorMin(anchor);
    SetAnchorMax(anchor);
    SetPivot(anchor);
    SetAnchoredPosition(position);
    SetSizeDelta(size);
}

void RectTransform::LayoutIn(const ScreenRect& parent, float parentPixelScale) {
    const glm::vec3 s = transform() ? transform()->localScale() : glm::vec3(1.0f);
    // A scale that is not finite counts as 1, or it would spread into the rectangle.
    const glm::vec2 scale(std::isfinite(s.x) ? s.x : 1.0f, std::isfinite(s.y) ? s.y : 1.0f);
    const glm::vec2 aMin = parent.min + parent.size * anchorMinValue;
    const glm::vec2 aMax = parent.min + parent.size * anchorMaxValue;
    const glm::vec2 size = glm::max(aMax - aMin + sizeDeltaValue * parentPixelScale, glm::vec2(0.0f));
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivotValue + anchoredPositionValue * parentPixelScale;
    const glm::vec2 scaled = size * scale;
    screenRect.min = pivotPoint - scaled * pivotValue;
    screenRect.size = glm::abs(scaled);
    // A negative scale mirrors about the pivot: a scaled width of -100 with pivot 0 has to span
    // the 100 pixels left of the pivot point.
    if (scaled.x < 0.0f) screenRect.min.x -= screenRect.size.x;
    if (scaled.y < 0.0f) screenRect.min.y -= screenRect.size.y;
    // Children get one factor for both axes, the geometric mean: 4 by 1 gives 2.
    pixelScale = parentPixelScale * std::sqrt(std::fabs(scale.x * scale.y));
}

}  // namespace holdrun
