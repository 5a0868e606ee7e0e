#pragma once
// The look of the scenes, added to what the scene builders make: light, sky and fog, the runner
// bodies on the roster template, the track's path meshes, the finish line on its template,
// the camera, and the interface (the in-race display, the win and loss panels, the hold hint,
// the loading bar). The game logic never depends on any of it: the simulator builds the same
// scenes and draws nothing.
namespace holdrun {

class GameManager;
class GameObject;
class InitialSceneScript;
class JumpTutorialHelper;
class Transform;
class UpgradeManager;

class SceneDressing {
  public:
    static void DressLoadingScene(InitialSceneScript& loading);
    // Call at the end of the game scene's builder, with the rig that carries the camera
    // director and the finish template the tracks copy.
    static void DressGameScene(GameManager& gm, GameObject& cameraRig, GameObject* finishTemplate);

    static void DressEnvironment(Transform* water);
    static void DressRoster(GameObject& rosterTemplate);
    // A built track: its parts' path meshes and the parts of its sets, and the start platform.
    static void DressTrack(GameObject& track);
    static void DressJumpTutorial(JumpTutorialHelper& tutorial);
    static void DressFinish(GameObject& finishTemplate);
    static void DressCamera(GameObject& cameraRig);
    static void BuildGameScreens(GameManager& gm);
    // The count-down splash a restarted race opens with.
    static void BuildCountDown(GameManager& gm, Transform* canvas);
    // The runners' line-up a session's first level opens with (inactive until the level shows it).
    static void BuildEnemyLoadScreen(GameManager& gm);
    // The start screen's upgrade buttons and first-upgrade hint, handed to the upgrade manager.
    static void BuildUpgradePanel(UpgradeManager& upgrades, Transform* canvas);
    // The podium's gem rain, an inactive child "GemRainGenerator" `height` above it raining over
    // `radius`; the podium's arrival activates it.
    static GameObject* BuildGemRain(Transform& podium, float height = 6.0f, float radius = 2.5f);
};

}  // namespace holdrun
