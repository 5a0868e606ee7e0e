/*
 * Collects the shop's skin buttons from the strip, tells taps from drags and tracks which card is
 * in the middle. Awake hooks two callbacks into the LevelScroller: a starting press records the
 * button under the pointer, and a drag past the threshold forgets it. A button's click handler
 * then asks IsTap() whether the press was its own. Update derives centerButton from the strip's
 * position, while Focus() goes the other way and moves the strip to a given position.
 */
#include "economy/ScrollScript.h"

#include <cmath>

#include "economy/ShopButtonScript.h"
#include "platform/core/GameObject.h"
#include "platform/device/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "ui/LevelScroller.h"

namespace holdrun {

void ScrollScript::DescribeFields(FieldVisitor& v) {
    v.Reference("scroller", scroller);
    v.Setting("lockedButtonColor", lockedButtonColor);
    v.Setting("highlightedButtonColor", highlightedButtonColor);
    v.Setting("appliedButtonColor", appliedButtonColor);
    v.Setting("unselectedButtonColor", unselectedButtonColor);
    v.Reference("shopButtonScripts", shopButtonScripts);
    v.Reference("pressedButton", pressedButton);
    v.State("focusButtonIndex", focusButtonIndex);
    v.State("centerButton", centerButton);
    v.State("savedContentX", savedContentX);
}

// ---------------------------------------------------------------- set-up

void ScrollScript::Awake() {
    LevelScroller* strip = scroller.Get();
    if (!strip) return;
    shopButtonScripts.clear();
    // Buttons are looked for exactly two levels down, on the children of each card; deeper ones
    // are not found.
    if (const RectTransform* content = strip->content.Get())
        for (Transform* card : content->transform()->GetChildren())
            for (Transform* child : card->GetChildren())
                if (auto* b = child->gameObject()->GetComponent<ShopButtonScript>())
                    shopButtonScripts.emplace_back(b);
    // The callbacks hold a handle instead of this, so they do nothing if the strip outlives this
    // component.
    Handle<ScrollScript> self(this);
    strip->onScrollingStarted = [self] {
        if (ScrollScript* s = self.Get()) s->PressStarted();
    };
    strip->onDragPastThreshold = [self] {
        if (ScrollScript* s = self.Get()) s->pressedButton = {};
    };
}

// ---------------------------------------------------------------- ticks

void ScrollScript::Update() {
    const LevelScroller* strip = scroller.Get();
    if (!strip || strip->interButtonX <= 0.0f) return;
    // With a spacing of 300 and the strip at -600 the quotient is 2, so centerButton becomes 3. It
    // is a position, one more than the matching focusButtonIndex. The check above keeps a zero
    // spacing out of the division.
    const float nearest = LevelScroller::RoundHalfEven(-strip->ContentX() / strip->interButtonX);
    centerButton = std::clamp(static_cast<int>(nearest) + 1, 0, static_cast<int>(shopButtonScripts.size()));
}

// ---------------------------------------------------------------- operations

void ScrollScript::Focus(int position) {
    // Position 4 with a spacing of 300 gives index 3 and x = -900.
    focusButtonIndex = position - 1;
    savedContentX = -Spacing() * static_cast<float>(focusButtonIndex);
    if (LevelScroller* strip = scroller.Get()) strip->JumpTo(savedContentX);
}

// pressedButton is not cleared on release, so a click reported after the release can still be
// matched.
bool ScrollScript::IsTap(const ShopButtonScript& button) const {
    return pressedButton.Get() == &button;
}

float ScrollScript::Spacing() const {
    const LevelScroller* strip = scroller.Get();
    return strip ? strip->interButtonX : 0.0f;
}

// ---------------------------------------------------------------- helpers

void ScrollScript::PressStarted() {
    // Cleared first, so a press that hits no button does not leave the previous one recorded.
    pressedButton = {};
    const Graphic* hit =
        EventSystem::RaycastAt(Input::mousePosition(), Input::screenWidth(), Input::screenHeight());
    // The hit may be a graphic nested inside the button, so the search climbs from it through its
    // ancestors to the nearest button.
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (auto* b = t->gameObject()->GetComponent<ShopButtonScript>()) {
            pressedButton = b;
            return;
        }
}

}  // namespace holdrun
