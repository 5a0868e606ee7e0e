/*
 * Passes each frame's unscaled time to the current service from one persistent component, which
 * Ensure creates on demand and Awake keeps unique.
 */
#include "platform/sdk/SdkPump.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/Sdk.h"
#include "platform/core/Time.h"

namespace holdrun {

void SdkPump::Ensure() {
    if (instance || !Engine::Exists()) return;
    GameObject* go = Engine::Get().CreateGameObject("SdkPump");
    Engine::Get().DontDestroyOnLoad(go);
    go->AddComponent<SdkPump>();
}

void SdkPump::Awake() {
    if (instance && instance.Get() != this) {
        Engine::Get().Destroy(gameObject());
        return;
    }
    instance = this;
}

void SdkPump::Update() {
    // A duplicate must not advance the service's timers twice in a frame.
    if (instance.Get() != this) return;
    Sdk::Get().Update(Time::unscaledDeltaTime());
}

}  // namespace holdrun
