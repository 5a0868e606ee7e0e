#pragma once
// The screen registry: one slot per screen of the game scene, filled by each screen when it is
// created and overwritten by the next scene's. Callers reach a screen through Find, which logs a
// missing one once and answers nullptr, so a scene built without a screen plays on without it.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/data/Log.h"

namespace holdrun {

class GameScreen;
class LevelPassedScreen;
class LevelLostScreen;
class StartMenuScreen;
class MainSceneScreen;
class SettingsScreen;

class UIManager final : public ComponentOf<UIManager> {
  public:
    static inline Handle<UIManager> Instance;
    static inline Handle<holdrun::GameScreen> GameScreen;
    static inline Handle<LevelPassedScreen> LevelPassed;
    static inline Handle<LevelLostScreen> LevelLost;
    static inline Handle<StartMenuScreen> StartMenu;
    static inline Handle<MainSceneScreen> MainScene;
    static inline Handle<SettingsScreen> Settings;

    template <class T>
    static T* Find(const Handle<T>& slot, std::string_view slotName);

    void Awake() override;
};

template <class T>
T* UIManager::Find(const Handle<T>& slot, std::string_view slotName) {
    if (T* screen = slot.Get()) return screen;
    std::string key = "UI Screen missing ";
    key += slotName;
    Log::Once(ELogLevel::Error, key, "UI Screen",
              std::string("no ") + std::string(slotName) + " screen in this scene; the call is skipped");
    return nullptr;
}

}  // namespace holdrun
