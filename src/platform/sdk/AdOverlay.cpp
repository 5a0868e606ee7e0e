/*
 * Runs a timed ad that keeps input from the game beneath it. Open() claims g_shown, the one slot
 * that all overlays share, and Tick() counts the time down. While the slot is taken the Filter
 * functions swallow input. Time running out, the close button and Escape all end in Close(), which
 * tells the callback whether the ad was watched to the end.
 */
#include "platform/sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace holdrun {
namespace {
AdOverlay* g_shown = nullptr;
}  // namespace

// Destroying a shown overlay frees the slot but does not run its callback.
AdOverlay::~AdOverlay() {
    if (g_shown == this) g_shown = nullptr;
}

const AdOverlay* AdOverlay::Shown() {
    return g_shown;
}

// Sized by the shorter side so that it looks alike in both orientations: 1000 x 500 gives a side
// of 60 and a margin of 20, placed at (920, 420).
AdOverlay::Rect AdOverlay::CloseButton(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(1, screenWidth));
    const float h = static_cast<float>(std::max(1, screenHeight));
    const float side = 0.12f * std::min(w, h);
    const float margin = 0.04f * std::min(w, h);
    return {w - margin - side, h - margin - side, side, side};
}

bool AdOverlay::Open(EKind kind, std::string placement, float seconds, std::function<void(bool)> closed) {
    if (open || (g_shown && g_shown != this)) return false;
    open = true;
    adKind = kind;
    adPlacement = std::move(placement);
    // A negative or non-finite length counts as 0, and the ad then completes on the next Tick().
    adDuration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    left = adDuration;
    onClosed = std::move(closed);
    g_shown = this;
    ReleaseHeldInput();
    return true;
}

void AdOverlay::ReleaseHeldInput() {
    // What was held when the ad came up is let go beneath it: a runner must not keep running
    // behind the overlay, and the real release will be swallowed.
    if (Input::GetMouseButton(0)) Input::QueuePointer(false, Input::mousePosition());
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        Input::QueueTouch(t.fingerId, ETouchPhase::Canceled, t.position);
    }
    for (int k = 0; k < static_cast<int>(EKey::Count); ++k) {
        const auto key = static_cast<EKey>(k);
        if (Input::GetKey(key)) Input::QueueKey(key, false);
    }
}

void AdOverlay::Tick(float realDeltaSeconds) {
    if (!open) return;
    // A NaN, infinite or negative step is ignored and cannot end the ad or lengthen it.
    if (std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f) left -= realDeltaSeconds;
    if (left <= 0.0f) Close(true);
}

int AdOverlay::countdown() const {
    // Rounded up, so 2.1 seconds left shows 3 and 0 appears only when the time is up.
    return open ? static_cast<int>(std::ceil(std::max(0.0f, left))) : 0;
}

void AdOverlay::Close(bool watchedToEnd) {
    // A second call does nothing, so each opening reports at most once.
    if (!open) return;
    // The state is reset before the callback runs, since Open() refuses while `open` is set or
    // another overlay holds the slot.
    open = false;
    left = 0.0f;
    if (g_shown == this) g_shown = nullptr;
    // Moved out first: the callback may open the next ad.
    std::function<void(bool)> closed = std::move(onClosed);
    onClosed = nullptr;
    if (closed) closed(watchedToEnd);
}

// Only a press inside the button closes the ad, but releases and presses elsewhere are swallowed
// as well.
bool AdOverlay::TakePointer(bool down, glm::vec2 position) {
    if (down && CloseButton(Input::screenWidth(), Input::screenHeight()).Contains(position)) Close(false);
    return true;
}

bool AdOverlay::FilterPointer(bool down, glm::vec2 position) {
    return g_shown && g_shown->TakePointer(down, position);
}

bool AdOverlay::FilterPointerMove(glm::vec2) {
    return g_shown != nullptr;
}

bool AdOverlay::FilterTouch(int, ETouchPhase phase, glm::vec2 position) {
    if (!g_shown) return false;
    return g_shown->TakePointer(phase == ETouchPhase::Began, position);
}

bool AdOverlay::FilterKey(EKey key, bool down) {
    if (!g_shown) return false;
    // The press that closes the ad still returns true, so the same Escape does not also act on the
    // game.
    if (key == EKey::Escape && down) g_shown->Close(false);
    return true;
}

}  // namespace holdrun
