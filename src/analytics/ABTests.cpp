/*
 * Keeps one instance alive across scene loads: the first claims the handle and reads the saved
 * cohort, later ones destroy themselves.
 */
#include "analytics/ABTests.h"

#include "platform/core/Engine.h"
#include "platform/data/Preferences.h"
#include "play/SavedKeys.h"

namespace holdrun {

void ABTests::Awake() {
    if (instance && instance.Get() != this) {
        Engine::Get().Destroy(gameObject());
        return;
    }
    instance = this;
    onBeta = Preferences::GetInt(keys::OnBetaAB, 0) == 1;
    Engine::Get().DontDestroyOnLoad(gameObject());
}

}  // namespace holdrun
