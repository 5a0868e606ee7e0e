/*
 * Turns pointer drags into strip movement and, after the release, into a coast that ends exactly
 * on a card. Update drives it all: a press under the viewport arms scrollingStarted, each frame
 * with the button held moves the strip and records lastSpeed, and the first frame without it seeds
 * the coast in Released. Target picks the card to rest on, Released slows down towards it, and
 * Settle disarms the scroller until the next press. Every position write goes through SetContentX,
 * so the clamps hold on each path.
 */
#include "ui/LevelScroller.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Math.h"
#include "platform/device/Input.h"
#include "platform/ui/EventSystem.h"

namespace holdrun {
namespace {

float Sign(float v) {
    return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
}

}  // namespace

void LevelScroller::DescribeFields(FieldVisitor& v) {
    v.Reference("content", content);
    v.Reference("viewport", viewport);
    v.Setting("interButtonX", interButtonX);
    v.Setting("sensitivity", sensitivity);
    v.Setting("minSpeed", minSpeed);
    v.Setting("maxSpeed", maxSpeed);
    v.Setting("decelerationRate", decelerationRate);
    v.Setting("clampMinX", clampMinX);
    v.Setting("clampMaxX", clampMaxX);
    v.Setting("deselectDistance", deselectDistance);
    v.Setting("vibroB", vibroB);
    v.State("scrollingStarted", scrollingStarted);
    v.State("firstTouch", firstTouch);
    v.State("firstRelease", firstRelease);
    v.State("draggedPastB", draggedPastB);
    v.State("startMouseX", startMouseX);
    v.State("previousMouseX", previousMouseX);
    v.State("deltaMouseX", deltaMouseX);
    v.State("lastSpeed", lastSpeed);
    v.State("thisSpeed", thisSpeed);
    v.State("signedMinSpeed", signedMinSpeed);
    v.State("thisContentX", thisContentX);
    v.State("previousContentX", previousContentX);
    v.State("targetContentX", targetContentX);
    v.State("snapDirection", snapDirection);
    v.State("lastHapticContentX", lastHapticContentX);
}

// ---------------------------------------------------------------- set-up

void LevelScroller::JumpTo(float x) {
    // The position is read back because SetContentX may have clamped it; keeping the raw x would
    // leave the state out of step with the strip. No hook runs here, onSettled included.
    SetContentX(x);
    thisContentX = previousContentX = targetContentX = ContentX();
    snapDirection = 0.0f;
    scrollingStarted = false;
}

// ---------------------------------------------------------------- ticks

void LevelScroller::Update() {
    if (Input::GetMouseButtonDown(0) && PressIsOnViewport()) ScrollingStarted();
    if (!scrollingStarted || !content) return;

    const float x = Input::mousePosition().x;
    if (Input::GetMouseButton(0)) {
        // The first held frame measures a delta of zero, so the strip does not leap when the
        // pointer lands on it.
        if (firstTouch) {
            previousMouseX = x;
            firstTouch = false;
        }
        deltaMouseX = x - previousMouseX;
        previousMouseX = x;
        const float move = deltaMouseX * sensitivity * PixelsToUnits();
        SetContentX(ContentX() + move);
        lastSpeed = move;
        thisContentX = previousContentX = ContentX();
        Target(true);
        firstRelease = true;
        if (!draggedPastB && std::fabs(x - startMouseX) > deselectDistance) {
            draggedPastB = true;
            if (onDragPastThreshold) onDragPastThreshold();
        }
        return;
    }
    // Unscaled time lets the coast slow down even while game time is stopped.
    Released(Time::unscaledDeltaTime());
}

// ---------------------------------------------------------------- operations

void LevelScroller::ScrollingStarted() {
    scrollingStarted = true;
    firstTouch = true;
    firstRelease = true;
    draggedPastB = false;
    startMouseX = previousMouseX = Input::mousePosition().x;
    deltaMouseX = 0.0f;
    lastSpeed = 0.0f;
    lastHapticContentX = 10000.0f;
    if (onScrollingStarted) onScrollingStarted();
}

float LevelScroller::ContentX() const {
    const RectTransform* rect = content.Get();
    return rect ? rect->anchoredPosition().x : 0.0f;
}

int LevelScroller::NearestIndex() const {
    // At a spacing of 300, x = -430 gives 1.43 and so card 1, while x = -450 gives 1.5 and goes to
    // card 2. A positive x gives a negative index, which the level map uses for levels before its
    // origin.
    if (interButtonX <= 0.0f) return 0;
    return static_cast<int>(RoundHalfEven(-thisContentX / interButtonX));
}

float LevelScroller::RoundHalfEven(float a) {
    const float f = std::floor(a);
    const float d = a - f;
    // The rule holds below zero too: -1.5 has the even floor -2 and stays there, -2.5 has the odd
    // floor -3 and goes up to -2.
    if (d > 0.5f) return f + 1.0f;
    if (d < 0.5f) return f;
    return std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
}

// ---------------------------------------------------------------- helpers

bool LevelScroller::PressIsOnViewport() const {
    const RectTransform* view = viewport.Get();
    if (!view || !IsActiveAndEnabled()) return false;
    const Graphic* hit =
        EventSystem::RaycastAt(Input::mousePosition(), Input::screenWidth(), Input::screenHeight());
    // The graphic hit may sit deep inside a card, so its ancestors are searched for the viewport.
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t == view->transform()) return true;
    return false;
}

void LevelScroller::SetContentX(float x) {
    RectTransform* rect = content.Get();
    if (!rect) return;
    const float clamped = std::fmax(clampMinX, std::fmin(clampMaxX, x));
    rect->SetAnchoredPosition({clamped, rect->anchoredPosition().y});
}

float LevelScroller::PixelsToUnits() const {
    // The strip follows the finger whatever the window's size.
    const RectTransform* rect = content.Get();
    const float scale = rect ? rect->pixelScale : 1.0f;
    // A pixelScale of 2 makes a 10 pixel move worth 5 units. Zero or less falls back to 1, which
    // avoids a division by zero.
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

void LevelScroller::Target(bool nearest) {
    if (interButtonX <= 0.0f) {
        targetContentX = thisContentX;
        snapDirection = 0.0f;
        return;
    }
    const float a = thisContentX / interButtonX;
    // At x = -430 and a spacing of 300, a is -1.43. Nearest mode aims at -300; a coast takes the
    // card ahead instead, so a leftward drag aims at -600 and a rightward one at -300.
    float k = nearest ? RoundHalfEven(a) : deltaMouseX >= 0.0f ? std::ceil(a) : std::floor(a);
    // A card outside the clamps could never be reached: rest on the last one inside.
    k = std::fmin(k, std::floor(clampMaxX / interButtonX));
    k = std::fmax(k, std::ceil(clampMinX / interButtonX));
    const float target = k * interButtonX;
    if (vibroB && target != targetContentX && Sign(lastSpeed) * (thisContentX - target) >= 0.0f)
        lastHapticContentX = target;
    targetContentX = target;
    snapDirection = targetContentX - thisContentX;
}

void LevelScroller::Released(float dt) {
    thisContentX = ContentX();
    if (firstRelease) {
        firstRelease = false;
        thisSpeed = Sign(lastSpeed) * Clamp(std::fabs(lastSpeed), minSpeed, maxSpeed);
        signedMinSpeed = std::fabs(minSpeed) * (thisSpeed < 0.0f ? -1.0f : 1.0f);
        // A slow release skips the coast and heads for the nearest card at minSpeed. If the strip
        // is already on that card the speed becomes 0 and it settles in this same frame.
        if (std::fabs(thisSpeed) <= std::fabs(minSpeed)) {
            Target(true);
            thisSpeed = std::fabs(minSpeed) * Sign(snapDirection);
        }
        if (onReleased) onReleased();
    }
    if (std::fabs(thisSpeed) > std::fabs(minSpeed)) {
        const float step = decelerationRate * dt;
        // A speed of -40 with a rate of 150 becomes -37.5 after a frame of 1/60 s. The fmax and
        // fmin stop it at signedMinSpeed, so it cannot cross zero and reverse.
        thisSpeed = thisSpeed > signedMinSpeed ? std::fmax(signedMinSpeed, thisSpeed - step)
                                               : std::fmin(signedMinSpeed, thisSpeed + step);
        Target(false);
    } else {
        // The last stretch always heads for the target, also when a clamp stopped the coast short.
        snapDirection = targetContentX - thisContentX;
        thisSpeed = std::fabs(minSpeed) * Sign(snapDirection);
    }
    SetContentX(ContentX() + thisSpeed);
    thisContentX = ContentX();
    if (std::fabs(thisSpeed) > std::fabs(minSpeed)) return;
    // The last step may overshoot: from -596 towards -600 at 6 per frame x becomes -602, which
    // counts as reached, and Settle puts it back on -600.
    const bool reached = snapDirection > 0.0f   ? thisContentX >= targetContentX
                         : snapDirection < 0.0f ? thisContentX <= targetContentX
                                                : true;
    if (reached) Settle();
}

void LevelScroller::Settle() {
    SetContentX(targetContentX);
    thisContentX = previousContentX = ContentX();
    thisSpeed = 0.0f;
    // Cleared before the hook runs, so a scroll started from within onSettled is not switched off
    // again.
    scrollingStarted = false;
    if (onSettled) onSettled();
}

}  // namespace holdrun
