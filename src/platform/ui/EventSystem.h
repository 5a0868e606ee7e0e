#pragma once
// Sends the primary pointer to the interface: each frame it lays the canvases out for the
// window, finds the topmost graphic under the pointer that catches it, and calls the pointer
// handlers of that element (or of its nearest parent that has any): enter and exit as the
// pointer moves, down and up, and a click when the release is over the element pressed.
// Create it before the components that read its answers, as the frame ticks in creation order.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"

namespace holdrun {

class EventSystem final : public ComponentOf<EventSystem> {
  public:
    static EventSystem* current();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The graphic under a pointer position, topmost first; nullptr over the 3D world.
    static Graphic* RaycastAt(const glm::vec2& position, int screenWidth, int screenHeight);
    // Whether the pointer was over an element that catches it this frame (then a tap is the
    // interface's, not the game's).
    bool IsPointerOverGameObject() const { return static_cast<bool>(hovered); }
    void DescribeFields(FieldVisitor& v) override {
        v.Reference("hovered", hovered);
        v.Reference("pressedOn", pressedOn);
    }

  private:
    GameObject* HandlerObject(Graphic* hit) const;
    void Send(GameObject* target, void (PointerHandler::*call)(const PointerEventData&),
              const PointerEventData& data);

    Handle<GameObject> hovered;
    Handle<GameObject> pressedOn;
    std::vector<Canvas*> canvases;
};

}  // namespace holdrun
