#pragma once
// Holds the remote configuration records for the whole run. Until the SDK has initialised every
// slot holds its defaults; then each is replaced by the SDK's item of that type, checked field by
// field, or by the defaults when the SDK has none.
#include <type_traits>

#include "boosts/DebugConfig.h"
#include "boosts/EmojisConfig.h"
#include "boosts/FSAtEndConfig.h"
#include "boosts/FasterGameEnd.h"
#include "boosts/FlightModeConfig.h"
#include "boosts/FreezeConfig.h"
#include "boosts/InvincibilityConfig.h"
#include "boosts/NewEndScreenConfig.h"
#include "boosts/RVMultiplierConfig.h"
#include "boosts/ReviveConfig.h"
#include "boosts/ReviveFullLevelConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace holdrun {

class RemoteConfigsLoader final : public ComponentOf<RemoteConfigsLoader> {
  public:
    static inline Handle<RemoteConfigsLoader> _instance;

    RemoteConfigsLoader() = default;
    RemoteConfigsLoader(const RemoteConfigsLoader& other) : ComponentOf<RemoteConfigsLoader>(other) {}

    // The record in force of one of the ten slots.
    template <class T>
    static const T& Get();
    // T from the SDK's remote settings, checked field by field, or T's defaults (also FlightModeConfig,
    // which has no slot here).
    template <class T>
    static T ReadRemote();
    // Replaces the ten slots, in the order of the table.
    static void LoadFromSdk();
    static void ResetToDefaults();

    void Awake() override;
    void OnDestroy() override;
    void OnUnloading();

  private:
    Subscription sdkInitialized;

    static inline DebugConfig debugConfig;
    static inline FreezeConfig freezeConfig;
    static inline FSAtEndConfig fsAtEndConfig;
    static inline RVMultiplierConfig rvMultiplierConfig;
    static inline ReviveConfig reviveConfig;
    static inline ReviveFullLevelConfig reviveFullLevelConfig;
    static inline EmojisConfig emojisConfig;
    static inline NewEndScreenConfig newEndScreenConfig;
    static inline InvincibilityConfig invincibilityConfig;
    static inline FasterGameEnd fasterGameEnd;
};

template <class T>
const T& RemoteConfigsLoader::Get() {
    if constexpr (std::is_same_v<T, DebugConfig>)
        return debugConfig;
    else if constexpr (std::is_same_v<T, FreezeConfig>)
        return freezeConfig;
    else if constexpr (std::is_same_v<T, FSAtEndConfig>)
        return fsAtEndConfig;
    else if constexpr (std::is_same_v<T, RVMultiplierConfig>)
        return rvMultiplierConfig;
    else if constexpr (std::is_same_v<T, ReviveConfig>)
        return reviveConfig;
    else if constexpr (std::is_same_v<T, ReviveFullLevelConfig>)
        return reviveFullLevelConfig;
    else if constexpr (std::is_same_v<T, EmojisConfig>)
        return emojisConfig;
    else if constexpr (std::is_same_v<T, NewEndScreenConfig>)
        return newEndScreenConfig;
    else if constexpr (std::is_same_v<T, InvincibilityConfig>)
        return invincibilityConfig;
    else if constexpr (std::is_same_v<T, FasterGameEnd>)
        return fasterGameEnd;
    else
        static_assert(!sizeof(T), "not a remote configuration slot");
}

}  // namespace holdrun
