#pragma once
// Pointer events of an interface element as callbacks, for scene wiring (the start area's
// pointer on / off, for one).
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/NotCopied.h"
#include "platform/ui/PointerHandler.h"

namespace holdrun {

class EventTrigger final : public ComponentOf<EventTrigger>, public PointerHandler {
  public:
    // Wired to the original by the scene; a copy is wired afresh.
    NotCopied<std::function<void()>> onPointerEnter, onPointerExit, onPointerDown, onPointerUp,
        onPointerClick;

    void OnPointerEnter(const PointerEventData&) override { Call(onPointerEnter); }
    void OnPointerExit(const PointerEventData&) override { Call(onPointerExit); }
    void OnPointerDown(const PointerEventData&) override { Call(onPointerDown); }
    void OnPointerUp(const PointerEventData&) override { Call(onPointerUp); }
    void OnPointerClick(const PointerEventData&) override { Call(onPointerClick); }

  private:
    void Call(const std::function<void()>& f) {
        if (f && IsActiveAndEnabled()) f();
    }
};

}  // namespace holdrun
