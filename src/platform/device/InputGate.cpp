/*
 * Decides for each event whether the overlay or the game gets it, by remembering which side took a
 * press and sending its release to the same side.
 */
#include "platform/device/InputGate.h"

namespace holdrun {

bool InputGate::Take(EGateInput input, size_t key, bool overlayWantsPointer, bool overlayWantsKeys) {
    switch (input) {
        case EGateInput::PointerDown:
            // The overlay gets a press only if the game isn't already holding the pointer; exactly
            // one of the two flags is set afterwards.
            overlayPointerDownB = overlayWantsPointer && !gamePointerDownB;
            gamePointerDownB = !overlayPointerDownB;
            return overlayPointerDownB;
        case EGateInput::PointerUp: {
            const bool taken = overlayPointerDownB;
            gamePointerDownB = overlayPointerDownB = false;
            return taken;
        }
        case EGateInput::PointerMove:
            return overlayPointerDownB || (overlayWantsPointer && !gamePointerDownB);
        case EGateInput::KeyDown: {
            if (key >= kKeyCount) return false;
            if (gameKeysDown.test(key)) return false;  // a repeat of a key the game holds
            // An overlay that holds the key keeps its repeats even after it stops wanting keys.
            const bool taken = overlayWantsKeys || overlayKeysDown.test(key);
            (taken ? overlayKeysDown : gameKeysDown).set(key);
            return taken;
        }
        case EGateInput::KeyUp: {
            if (key >= kKeyCount) return false;
            const bool taken = overlayKeysDown.test(key);
            overlayKeysDown.reset(key);
            gameKeysDown.reset(key);
            return taken;
        }
    }
    return false;
}

}  // namespace holdrun
