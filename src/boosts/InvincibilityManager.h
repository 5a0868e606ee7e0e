#pragma once
// The invincibility boost's state as the rest of the game reads it: while it is active, nothing
// harms the player.
namespace holdrun {

class InvincibilityManager {
  public:
    static inline bool _isInvincibilityActive = false;
    static bool IsInvincible() { return _isInvincibilityActive; }
};

}  // namespace holdrun
