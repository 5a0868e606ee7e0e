/*
 * Finds the element under the pointer and turns changes of hover and of the button into handler
 * calls. Update takes the graphic from RaycastAt, lets HandlerObject choose the object that
 * receives events, and passes that to Send. The handles hovered and pressedOn carry objects over
 * between frames, so exit and release go to the object that got enter and down.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/device/Input.h"

namespace holdrun {
namespace {

Handle<EventSystem> g_current;
std::vector<Canvas*> g_scratch;

}  // namespace

EventSystem* EventSystem::current() {
    return g_current.Get();
}

void EventSystem::OnEnable() {
    // The first system enabled stays current; later ones do not replace it.
    if (!g_current) g_current = this;
    canvases.reserve(8);
}

void EventSystem::OnDisable() {
    if (g_current == this) g_current.Reset();
    hovered.Reset();
    pressedOn.Reset();
}

Graphic* EventSystem::RaycastAt(const glm::vec2& p, int w, int h) {
    Canvas::Sorted(g_scratch);
    // Both loops run backwards because what is drawn last lies on top.
    for (auto c = g_scratch.rbegin(); c != g_scratch.rend(); ++c) {
        (*c)->Layout(w, h);
        const auto& items = (*c)->drawList();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->graphic->raycastTarget && it->rect->screenRect.Contains(p)) return it->graphic;
    }
    return nullptr;
}

GameObject* EventSystem::HandlerObject(Graphic* hit) const {
    // A label inside a button resolves to the button. With no handler on the way up, the hit
    // object itself is returned, so a plain graphic still counts as hovered.
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->GetComponents())
            if (dynamic_cast<PointerHandler*>(c.get())) return t->gameObject();
    }
    return hit ? hit->gameObject() : nullptr;
}

void EventSystem::Send(GameObject* target, void (PointerHandler::*call)(const PointerEventData&),
                       const PointerEventData& data) {
    if (!target) return;
    Handle<GameObject> keep(target);
    const auto& comps = target->GetComponents();
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* h = dynamic_cast<PointerHandler*>(comps[i].get());
        if (!h) continue;
        if (auto* b = dynamic_cast<Behaviour*>(comps[i].get()); b && !b->IsActiveAndEnabled()) continue;
        (h->*call)(data);
        if (!keep || comps.size() <= i) return;  // a handler may tear its own element down
    }
}

void EventSystem::Update() {
    PointerEventData data{Input::mousePosition()};
    Graphic* hit = RaycastAt(data.position, Input::screenWidth(), Input::screenHeight());
    GameObject* over = hit ? HandlerObject(hit) : nullptr;

    if (hovered.Get() != over) {
        Send(hovered.Get(), &PointerHandler::OnPointerExit, data);
        hovered = over;
        Send(over, &PointerHandler::OnPointerEnter, data);
    }
    if (Input::GetMouseButtonDown(0)) {
        pressedOn = over;
        Send(over, &PointerHandler::OnPointerDown, data);
    }
    if (Input::GetMouseButtonUp(0)) {
        GameObject* pressed = pressedOn.Get();
        // Cleared before the handlers run, so one press yields at most one release.
        pressedOn.Reset();
        Send(pressed, &PointerHandler::OnPointerUp, data);
        if (pressed && pressed == over) Send(pressed, &PointerHandler::OnPointerClick, data);
    }
}

}  // namespace holdrun
