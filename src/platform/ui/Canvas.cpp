/*
 * Turns the window size into a pixel scale and a fresh draw list, unless tree version, window and
 * reference all match the last pass. Layout handles the canvas object itself, then Walk goes down
 * the hierarchy, placing a parent before its children because they are laid out inside its
 * rectangle. Sorted puts the enabled canvases in stacking order.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace holdrun {

void Canvas::Layout(int w, int h) {
    const glm::ivec2 screen(w, h);
    if (passes > 0 && laidOutVersion == GameObject::structureVersion() && laidOutScreen == screen &&
        laidOutReference == referenceResolution)
        return;
    laidOutVersion = GameObject::structureVersion();
    laidOutScreen = screen;
    laidOutReference = referenceResolution;
    ++passes;
    const float sw = static_cast<float>(std::max(1, w)), sh = static_cast<float>(std::max(1, h));
    const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
    // With a 1080 by 1920 reference, a 540 by 1200 window gives ratios 0.5 and 0.625; taking 0.5
    // keeps the full width visible.
    scale = std::min(sw / ref.x, sh / ref.y);
    if (!std::isfinite(scale) || scale <= 0.0f) scale = 1.0f;
    if (items.capacity() == 0) items.reserve(128);
    items.clear();
    const ScreenRect window{{0.0f, 0.0f}, {sw, sh}};
    if (RectTransform* own = gameObject()->GetComponent<RectTransform>()) {
        own->screenRect = window;
        own->pixelScale = scale;
    }
    if (auto* g = gameObject()->GetComponent<Graphic>(); g && g->IsEnabled())
        items.push_back({g, g->rectTransform()});
    Walk(transform(), window, scale);
}

void Canvas::Walk(Transform* t, const ScreenRect& rect, float pixelScale) {
    for (Transform* child : t->GetChildren()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        // A child without a RectTransform passes its parent's rectangle and scale on unchanged,
        // and its own graphic is not listed.
        ScreenRect childRect = rect;
        float childScale = pixelScale;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (rt) {
            child->WatchScale();
            rt->LayoutIn(rect, pixelScale);
            childRect = rt->screenRect;
            childScale = rt->pixelScale;
        }
        if (auto* g = go->GetComponent<Graphic>(); g && g->IsEnabled() && rt) items.push_back({g, rt});
        Walk(child, childRect, childScale);
    }
}

void Canvas::Sorted(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry<Canvas>::All())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Slots are unique, so the order is total: a plain sort, which needs no buffer, is stable enough.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetSlot() < b->GetSlot();
    });
}

}  // namespace holdrun
