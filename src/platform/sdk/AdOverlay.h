#pragma once
// The desktop stand-in's ad: a modal overlay with a countdown. Watching to the end earns the
// reward; closing early (the close button or Escape) earns nothing. While it is up it takes every
// pointer, touch and key event, so nothing reaches the game beneath; the window feeds events
// through the Filter functions before queueing them. The renderer draws Shown() with the widgets.
#include <functional>
#include <string>

#include "platform/device/Input.h"
#include "platform/data/Math.h"

namespace holdrun {

class AdOverlay {
  public:
    enum class EKind { RewardedVideo, Interstitial };
    struct Rect {
        float x, y, width, height;  // pointer coordinates: y measured from the bottom
        bool Contains(glm::vec2 p) const {
            return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
        }
    };

    AdOverlay() = default;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;
    ~AdOverlay();

    // The overlay on screen, or nullptr.
    static const AdOverlay* Shown();
    // True when the overlay took the event; the caller then does not queue it for the game.
    static bool FilterPointer(bool down, glm::vec2 position);
    static bool FilterPointerMove(glm::vec2 position);
    static bool FilterTouch(int fingerId, ETouchPhase phase, glm::vec2 position);
    static bool FilterKey(EKey key, bool down);
    // The close button, top right, sized by the shorter side of the screen.
    static Rect CloseButton(int screenWidth, int screenHeight);

    // onClosed(true) when the countdown ran out, onClosed(false) when closed early. Opening while
    // open is refused (false) and the first ad carries on.
    bool Open(EKind kind, std::string placement, float seconds,
              std::function<void(bool watchedToEnd)> onClosed);
    void Tick(float realDeltaSeconds);
    void CloseEarly() { Close(false); }

    bool isOpen() const { return open; }
    EKind kind() const { return adKind; }
    const std::string& placement() const { return adPlacement; }
    float duration() const { return adDuration; }
    float secondsLeft() const { return left; }
    int countdown() const;  // whole seconds shown on the overlay, rounded up

  private:
    void Close(bool watchedToEnd);
    bool TakePointer(bool down, glm::vec2 position);
    static void ReleaseHeldInput();

    bool open = false;
    EKind adKind = EKind::RewardedVideo;
    std::string adPlacement;
    float adDuration = 0.0f;
    float left = 0.0f;
    std::function<void(bool)> onClosed;
};

}  // namespace holdrun
