#include "platform/ui/RectTransform.h"

#include "platform/core/Transform.h"

namespace holdrun {

void RectTransform::Stretch(float margin) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(-2.0f * margin);
}

void RectTransform::Place(const glm::vec2& anchor, const glm::vec2& position, const glm::vec2& size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::LayoutIn(const ScreenRect& parent, float parentPixelScale) {
    const glm::vec3 s = transform() ? transform()->localScale() : glm::vec3(1.0f);
    const glm::vec2 scale(std::isfinite(s.x) ? s.x : 1.0f, std::isfinite(s.y) ? s.y : 1.0f);
    const glm::vec2 aMin = parent.min + parent.size * anchorMin;
    const glm::vec2 aMax = parent.min + parent.size * anchorMax;
    const glm::vec2 size = glm::max(aMax - aMin + sizeDelta * parentPixelScale, glm::vec2(0.0f));
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition * parentPixelScale;
    const glm::vec2 scaled = size * scale;
    screenRect.min = pivotPoint - scaled * pivot;
    screenRect.size = glm::abs(scaled);
    if (scaled.x < 0.0f) screenRect.min.x -= screenRect.size.x;
    if (scaled.y < 0.0f) screenRect.min.y -= screenRect.size.y;
    pixelScale = parentPixelScale * std::sqrt(std::fabs(scale.x * scale.y));
}

}  // namespace holdrun
