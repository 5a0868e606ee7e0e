#pragma once
// Builds the game scene's screens: the registry and its button handler, the start, in-game, win
// (both layouts), loss, settings and pause screens, with their widgets in the game's look. Laid
// out in a 1080 x 1920 reference that the canvas fits into any window, upright or wide.
namespace holdrun {

class GameManager;
class GameScreensView;
class Transform;

class GameScreensBuilder {
  public:
    static void Build(GameManager& gm, GameScreensView& view, Transform* canvas, Transform* overlay);
};

}  // namespace holdrun
