#pragma once
// Pointer, touch and key input. The window or the simulator queues events between frames; the
// engine applies them in the input phase, so a frame sees one consistent state. Pointer y is
// measured from the bottom of the screen.
#include <vector>

#include "platform/data/Math.h"

namespace holdrun {

enum class EKey { Space, Escape, Return, F3, Left, Right, Up, Down, Count };
enum class ETouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    ETouchPhase phase = ETouchPhase::Began;
};

class Input {
  public:
    // Queued by the window or the simulator.
    static void QueuePointer(bool down, glm::vec2 position);
    static void QueuePointerMove(glm::vec2 position);
    static void QueueTouch(int fingerId, ETouchPhase phase, glm::vec2 position);
    static void QueueKey(EKey key, bool down);
    static void SetScreenSize(int width, int height);
    static void Reset();

    // Read by the game. Button 0 is the primary pointer (the mouse button or the first touch).
    static bool GetMouseButtonDown(int button) { return button == 0 && pointerDown; }
    static bool GetMouseButton(int button) { return button == 0 && pointerHeld; }
    static bool GetMouseButtonUp(int button) { return button == 0 && pointerUp; }
    static glm::vec2 mousePosition() { return pointerPosition; }
    static int touchCount() { return static_cast<int>(touches.size()); }
    static Touch GetTouch(int index) { return touches[static_cast<size_t>(index)]; }
    static bool GetKeyDown(EKey k) { return keyDown[Index(k)]; }
    static bool GetKey(EKey k) { return keyHeld[Index(k)]; }
    static bool GetKeyUp(EKey k) { return keyUp[Index(k)]; }
    static int screenWidth() { return width; }
    static int screenHeight() { return height; }

  private:
    friend class Engine;
    static void ApplyQueued();  // the engine's input phase
    static size_t Index(EKey k) { return static_cast<size_t>(k); }

    struct Queued {
        enum class Kind { Pointer, Move, Touch, Key } kind;
        bool down;
        glm::vec2 position;
        int id;
        ETouchPhase phase;
        EKey key;
    };
    static bool Apply(const Queued& q);  // false: the event waits for the next frame
    static inline std::vector<Queued> queue;
    static inline std::vector<Touch> touches;
    static inline bool pointerDown = false, pointerHeld = false, pointerUp = false;
    static inline glm::vec2 pointerPosition{0.0f};
    static inline bool keyDown[static_cast<size_t>(EKey::Count)]{};
    static inline bool keyHeld[static_cast<size_t>(EKey::Count)]{};
    static inline bool keyUp[static_cast<size_t>(EKey::Count)]{};
    static inline int width = 1080, height = 1920;
};

}  // namespace holdrun
