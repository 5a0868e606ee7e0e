#pragma once
// A horizontal strip of evenly spaced cards that the pointer drags, coasts with the speed of the
// last drag and always comes to rest exactly on a card. The level map and the skin carousel each
// own one and react through its hooks; the scroller knows nothing of what the cards are.
//
// Positions are the strip's anchored x in canvas units: card k (from 0) is centred at
// x = -k * interButtonX. Speeds are canvas units per frame.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/NotCopied.h"
#include "platform/ui/RectTransform.h"

namespace holdrun {

class LevelScroller final : public ComponentOf<LevelScroller> {
  public:
    // ---- settings ----
    Handle<RectTransform> content;   // the strip that moves
    Handle<RectTransform> viewport;  // a press on anything drawn under it starts a drag
    float interButtonX = 300.0f;
    float sensitivity = 1.0f;  // strip units per canvas unit the pointer moves
    float minSpeed = 6.0f;     // the final approach to a card
    float maxSpeed = 90.0f;
    float decelerationRate = 150.0f;  // speed lost per second while coasting
    float clampMinX = -1.0e9f;
    float clampMaxX = 0.0f;
    float deselectDistance = 50.0f;  // pointer pixels from the press: past it the press is a drag
    bool vibroB = false;

    // ---- state ----
    bool scrollingStarted = false;
    bool firstTouch = true;
    bool firstRelease = true;
    bool draggedPastB = false;
    float startMouseX = 0.0f;
    float previousMouseX = 0.0f;
    float deltaMouseX = 0.0f;
    float lastSpeed = 0.0f;
    float thisSpeed = 0.0f;
    float signedMinSpeed = 0.0f;
    float thisContentX = 0.0f;
    float previousContentX = 0.0f;
    float targetContentX = 0.0f;
    float snapDirection = 0.0f;
    float lastHapticContentX = 10000.0f;

    // ---- hooks (wired by the owner; a copy starts unwired) ----
    NotCopied<std::function<void()>> onScrollingStarted;
    NotCopied<std::function<void()>> onDragPastThreshold;  // once per press
    NotCopied<std::function<void()>> onReleased;           // the first frame after the release
    NotCopied<std::function<void()>> onSettled;            // resting exactly on a card

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    // Puts the strip at `x` (clamped) at rest.
    void JumpTo(float x);

    // ---- ticks ----
    void Update() override;

    // ---- operations ----
    // What a press on the strip does; called by the scroller itself for a press under `viewport`.
    void ScrollingStarted();
    void PlayHaptic() { lastHapticContentX = targetContentX; }
    float ContentX() const;
    // The card nearest to the strip's position: 0 at x = 0, counting up as x falls (halves go to the
    // even card).
    int NearestIndex() const;

    static float RoundHalfEven(float a);

  private:
    bool PressIsOnViewport() const;
    void SetContentX(float x);
    float PixelsToUnits() const;
    void Target(bool nearest);
    void Released(float dt);
    void Settle();
};

}  // namespace holdrun
