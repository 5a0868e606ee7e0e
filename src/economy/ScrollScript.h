#pragma once
// The shop's carousel: the skin buttons on the level map's strip scroller, their colours, which
// button a press started on (a press that becomes a drag selects nothing) and which is centred.
// A card at position p rests in the middle when the strip's x is -interButtonX * (p - 1).
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class LevelScroller;
class ShopButtonScript;

class ScrollScript final : public ComponentOf<ScrollScript> {
  public:
    // ---- settings ----
    Handle<LevelScroller> scroller;
    glm::vec4 lockedButtonColor{0.42f, 0.44f, 0.52f, 1.0f};
    glm::vec4 highlightedButtonColor{1.0f, 0.80f, 0.24f, 1.0f};
    glm::vec4 appliedButtonColor{0.30f, 0.78f, 0.36f, 1.0f};
    glm::vec4 unselectedButtonColor{0.22f, 0.27f, 0.44f, 1.0f};

    // ---- state ----
    std::vector<Handle<ShopButtonScript>> shopButtonScripts;
    Handle<ShopButtonScript> pressedButton;
    int focusButtonIndex = 0;
    int centerButton = 0;
    float savedContentX = 0.0f;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void Awake() override;

    // ---- ticks ----
    void Update() override;

    // ---- operations ----
    // Puts the button at `position` in the middle, at rest.
    void Focus(int position);
    // Whether the press that ended on `button` started on it and stayed a tap.
    bool IsTap(const ShopButtonScript& button) const;
    float Spacing() const;

  private:
    void PressStarted();
};

}  // namespace holdrun
