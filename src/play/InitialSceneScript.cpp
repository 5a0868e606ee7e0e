/*
 * Runs the loading scene, sets the game's time scale and turns presses into the pointer state of
 * the level controller. The loading scene writes its defaults in Awake, starts loading in Start
 * and lets the new scene in once the bar is full. StartGameTrigger only passes presses on;
 * GameManager holds the resulting flag.
 */
#include "play/InitialSceneScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/data/Math.h"
#include "platform/data/Preferences.h"
#include "platform/device/Input.h"
#include "platform/ui/EventSystem.h"
#include "play/GameManager.h"
#include "play/SavedKeys.h"
#include "services/SettingsManager.h"

namespace holdrun {

void InitialSceneScript::ApplyFirstLaunchDefaults() {
    SettingsManager::WriteFirstLaunchDefaults();
    // The flag makes this copy happen once, however often the method is called; LevelJump calls it
    // too. The skin replacement below is not behind the flag and runs on every call.
    if (Preferences::GetInt(keys::FirstLaunchOf13, 0) == 0) {
        const int revive = Preferences::GetInt(keys::ReviveTimeLevel, 0);
        if (revive > 1) Preferences::SetInt(keys::SpeedUpgradeLevel, revive);
        Preferences::SetInt(keys::FirstLaunchOf13, 1);
    }
    if (Preferences::GetString(keys::AppliedSkin, keys::kPurpleSkin) == keys::kSpheredSkin)
        Preferences::SetString(keys::AppliedSkin, keys::kPurpleSkin);
}

void InitialSceneScript::Awake() {
    ApplyFirstLaunchDefaults();
}

void InitialSceneScript::Start() {
    load = Engine::Get().LoadSceneAsync(firstScene);
    // Holds the loaded scene back until Update sees a full bar, so loadingDuration is the shortest
    // wait.
    load->allowSceneActivation = false;
}

void InitialSceneScript::Update() {
    elapsed += Time::deltaTime();
    loadBarFill = loadingDuration > 0.0f ? Clamp01(elapsed / loadingDuration) : 1.0f;
    if (load && loadBarFill >= 1.0f) load->allowSceneActivation = true;
}

void TimeManager::Start() {
    int percent = Preferences::GetInt(keys::TimeScale, 0);
    // 0 (never written, or erased) would freeze the game and give a zero physics step.
    if (percent <= 0) {
        Log::Once(ELogLevel::Warning, "time-scale", "Time",
                  "\"Time Scale\" is missing or not positive; using 100");
        percent = 100;
    }
    SetTimeScale(static_cast<float>(percent) / 100.0f);
}

void TimeManager::SetTimeScale(float s) {
    Time::SetTimeScale(s);
    // The physics step shrinks with the time scale, so the steps per real second stay the same: at
    // 50 percent, 0.02 becomes 0.01.
    Time::SetFixedDeltaTime(fixedDeltaTime * s);
}

void StartGameTrigger::Update() {
    GameManager* gm = GameManager::gameManager.Get();
    if (!gm) return;
    // A press on a button of the interface (the settings, say) is the button's, not the race's.
    const bool onInterface =
        Input::GetMouseButtonDown(0) &&
        EventSystem::RaycastAt(Input::mousePosition(), Input::screenWidth(), Input::screenHeight());
    const bool pressed = (Input::GetMouseButtonDown(0) && !onInterface) || Input::GetKeyDown(EKey::Space);
    const bool held = Input::GetMouseButton(0) || Input::GetKey(EKey::Space);
    const bool released = Input::GetMouseButtonUp(0) || Input::GetKeyUp(EKey::Space);
    // Mouse and Space count as one pointer: letting go of one while the other is still down does
    // not switch it off.
    if (pressed && held)
        gm->PointerOn();
    else if (released && !held)
        gm->PointerOff();
}

}  // namespace holdrun
