#pragma once
// What a component implements to hear the pointer over an interface element: the event system
// calls the first handlers found on the element under the pointer or on its parents.
#include "platform/data/Math.h"

namespace holdrun {

struct PointerEventData {
    glm::vec2 position{0.0f};  // pixels from the bottom-left corner
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace holdrun
