/*
 * Applies the held look on pointer down and puts the saved colour and scale back through Release,
 * using the pressed flag to pair each save with one restore.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace holdrun {

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    // A listener may load a scene or clear the list; walk a copy of the count.
    const size_t n = onClick.size();
    for (size_t i = 0; i < n && i < onClick.size(); ++i)
        if (onClick[i]) onClick[i]();
}

void Button::OnPointerDown(const PointerEventData&) {
    // A second press while held would save the tinted colour and shrunken scale as the rest state.
    if (!interactable || pressed) return;
    pressed = true;
    if (Graphic* g = Target()) {
        restColor = g->color;
        g->color = restColor * pressedTint;
    }
    restScale = transform()->localScale();
    transform()->SetLocalScale(restScale * pressedScale);
}

void Button::OnPointerUp(const PointerEventData&) {
    Release();
}

void Button::Release() {
    // Up, exit and disable can all follow one press; only the first restores.
    if (!pressed) return;
    pressed = false;
    if (Graphic* g = Target()) g->color = restColor;
    transform()->SetLocalScale(restScale);
}

void Button::OnDisable() {
    Release();
}

}  // namespace holdrun
