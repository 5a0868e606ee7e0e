#pragma once
// The root of an interface drawn over the screen. Its layout pass sizes every RectTransform
// below it for the window and lists the visible graphics in drawing order (parents before
// children, siblings in order). Canvas units scale to pixels so that a reference-sized screen
// fits the window whatever its shape: the scale is the smaller of the two axis ratios. The pass
// runs again only when the tree, an element or the window changed; otherwise the last one stands.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace holdrun {

class Canvas final : public ComponentOf<Canvas> {
  public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    int sortingOrder = 0;  // higher draws on top and gets the pointer first

    float scaleFactor() const { return scale; }
    void Layout(int screenWidth, int screenHeight);
    int layoutPasses() const { return passes; }
    struct Item {
        Graphic* graphic;
        RectTransform* rect;
    };
    const std::vector<Item>& drawList() const { return items; }

    // Enabled canvases by sorting order, lowest first (ties in creation order).
    static void Sorted(std::vector<Canvas*>& out);

    void OnEnable() override { registry.Add(this); }
    void OnDisable() override { registry.Remove(); }
    Registry<Canvas> registry;

  private:
    void Walk(Transform* t, const ScreenRect& rect, float pixelScale);

    std::vector<Item> items;
    float scale = 1.0f;
    // What the last pass was made for.
    uint64_t laidOutVersion = 0;
    glm::ivec2 laidOutScreen{-1};
    glm::vec2 laidOutReference{-1.0f};
    int passes = 0;
};

}  // namespace holdrun
