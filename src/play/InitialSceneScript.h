#pragma once
// The loading scene: first-launch defaults, then the game scene loaded behind a load bar.
#include <memory>

#include "platform/core/Component.h"

namespace holdrun {

struct AsyncSceneLoad;

class InitialSceneScript final : public ComponentOf<InitialSceneScript> {
  public:
    // The scene opened after the loading bar: the game, or the shop when a tester asks for it.
    static inline int firstScene = 1;

    float loadingDuration = 2.0f;
    float loadBarFill = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void ApplyFirstLaunchDefaults();

  private:
    std::shared_ptr<AsyncSceneLoad> load;
    float elapsed = 0.0f;
};

// Scales game time by the stored "Time Scale" (percent) at its first frame.
class TimeManager final : public ComponentOf<TimeManager> {
  public:
    static inline Handle<TimeManager> instance;
    float fixedDeltaTime = 0.02f;

    void Awake() override { instance = this; }
    void Start() override;
    void SetTimeScale(float s);
};

// The start area: a press on it is what may start the race.
class StartGameTrigger final : public ComponentOf<StartGameTrigger> {
  public:
    void Update() override;
};

}  // namespace holdrun
