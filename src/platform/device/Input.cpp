#include "platform/device/Input.h"

#include <algorithm>

namespace holdrun {

void Input::QueuePointer(bool down, glm::vec2 position) {
    queue.push_back({Queued::Kind::Pointer, down, position, 0, ETouchPhase::Began, EKey::Space});
}
void Input::QueuePointerMove(glm::vec2 position) {
    queue.push_back({Queued::Kind::Move, false, position, 0, ETouchPhase::Moved, EKey::Space});
}
void Input::QueueTouch(int fingerId, ETouchPhase phase, glm::vec2 position) {
    queue.push_back({Queued::Kind::Touch, false, position, fingerId, phase, EKey::Space});
}
void Input::QueueKey(EKey key, bool down) {
    queue.push_back({Queued::Kind::Key, down, glm::vec2(0.0f), 0, ETouchPhase::Began, key});
}
void Input::SetScreenSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
}

void Input::Reset() {
    queue.clear();
    touches.clear();
    pointerDown = pointerHeld = pointerUp = false;
    std::fill(std::begin(keyDown), std::end(keyDown), false);
    std::fill(std::begin(keyHeld), std::end(keyHeld), false);
    std::fill(std::begin(keyUp), std::end(keyUp), false);
}

void Input::ApplyQueued() {
    pointerDown = pointerUp = false;
    std::fill(std::begin(keyDown), std::end(keyDown), false);
    std::fill(std::begin(keyUp), std::end(keyUp), false);
    // Touches that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == ETouchPhase::Ended || t.phase == ETouchPhase::Canceled;
    });
    for (Touch& t : touches) t.phase = ETouchPhase::Stationary;

    // A release of a press begun in this frame waits, with everything queued after it, for the
    // next frame: a quick tap (a touchpad's, a fast click) is then seen held for one frame, so
    // what acts on the press has run before its release is seen.
    size_t used = 0;
    while (used < queue.size() && Apply(queue[used])) ++used;
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(used));
}

bool Input::Apply(const Queued& q) {
    switch (q.kind) {
        case Queued::Kind::Pointer:
            if (!q.down && pointerDown) return false;
            pointerPosition = q.position;
            if (q.down && !pointerHeld) pointerDown = true;
            if (!q.down && pointerHeld) pointerUp = true;
            pointerHeld = q.down;
            return true;
        case Queued::Kind::Move:
            pointerPosition = q.position;
            return true;
        case Queued::Kind::Touch: {
            auto it = std::find_if(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.fingerId == q.id; });
            if (it == touches.end()) {
                if (q.phase == ETouchPhase::Began) touches.push_back({q.id, q.position, ETouchPhase::Began});
                return true;
            }
            const bool ends = q.phase == ETouchPhase::Ended || q.phase == ETouchPhase::Canceled;
            if (ends && it->phase == ETouchPhase::Began) return false;
            it->position = q.position;
            it->phase = q.phase;
            return true;
        }
        case Queued::Kind::Key: {
            const size_t i = Index(q.key);
            if (!q.down && keyDown[i]) return false;
            if (q.down && !keyHeld[i]) keyDown[i] = true;
            if (!q.down && keyHeld[i]) keyUp[i] = true;
            keyHeld[i] = q.down;
            return true;
        }
    }
    return true;
}

}  // namespace holdrun
