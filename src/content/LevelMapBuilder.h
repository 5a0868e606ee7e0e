#pragma once
// Builds the main menu's level map into the start screen: the strip of level cards with its
// scroller, the card of level 1 (the template of every other card), the pictures, the shop button
// and the clouds that close before the menu leaves the scene.
namespace holdrun {

class MainMenuManager;
class Transform;

class LevelMapBuilder {
  public:
    // `panel` is the start screen's panel (the map hides with it when the race starts); the clouds go
    // on `overlay`, over everything.
    static MainMenuManager& Build(Transform* panel, Transform* overlay);
};

}  // namespace holdrun
