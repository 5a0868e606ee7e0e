#pragma once
// Which window input an overlay drawn over the game (the developer panel) takes from the game.
// The overlay says what it wants at each event; on top of that, a press the game saw always
// reaches the game on its release and a press the game did not see never does, so a run held
// on the game and let go over the overlay (or the overlay closed mid-press) never sticks.
#include <bitset>
#include <cstddef>

namespace holdrun {

enum class EGateInput { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };

class InputGate {
  public:
    static constexpr size_t kKeyCount = 512;  // key codes at or above it always reach the game

    // True when the overlay takes the input from the game. `key` is the key's code for key input.
    bool Take(EGateInput input, size_t key, bool overlayWantsPointer, bool overlayWantsKeys);
    bool gameHoldsPointer() const { return gamePointerDownB; }

  private:
    bool gamePointerDownB = false;
    bool overlayPointerDownB = false;
    std::bitset<kKeyCount> gameKeysDown;
    std::bitset<kKeyCount> overlayKeysDown;
};

}  // namespace holdrun
