/*
 * Describes each remote record as a table of field names, members and allowed ranges, and fills
 * the loader's static slots from those tables. Awake subscribes to the SDK's initialisation; when
 * that comes, LoadFromSdk calls ReadRemote for each slot, and ReadRemote pairs the SDK's item with
 * the table that FieldsOf picks for the type. The slots belong to the class, not to an instance,
 * so the records outlive the component that loaded them. A new record type needs a FieldsOf
 * overload and an instantiation here, and for a slot also a line in LoadFromSdk and
 * ResetToDefaults and a branch in Get.
 */
#include "boosts/RemoteConfigsLoader.h"

#include <array>

#include "boosts/RemoteRecordReader.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"
#include "platform/sdk/Sdk.h"

namespace holdrun {
namespace {

// Sane ranges. Counts and game numbers stay well inside an int; times are seconds.
constexpr double kCount = 1'000'000.0;
constexpr double kSeconds = 3600.0;

// A view, not a copy: the tables behind it are function statics, because a local array would be
// gone by the time the reader walks it.
template <class R>
using Fields = std::span<const RemoteField<R>>;

// The overload is chosen by the pointer's type alone and the pointer is not read, so ReadRemote
// can pass null. Text and bool entries give no range, since the reader ignores it for them.
Fields<DebugConfig> FieldsOf(const DebugConfig*) {
    static const RemoteField<DebugConfig> f[] = {{"logValue", &DebugConfig::logValue}};
    return f;
}

// Both ends of these ranges are allowed: a FreezeTime of 3600 is taken, while 3601 is refused and
// leaves the default of 5.
Fields<FreezeConfig> FieldsOf(const FreezeConfig*) {
    using C = FreezeConfig;
    static const RemoteField<C> f[] = {
        {"UseFreeze", &C::UseFreeze},
        {"DistanceFromFirst", &C::DistanceFromFirst, 0.0, 100'000.0},
        {"GameBeforeActivation", &C::GameBeforeActivation, 0.0, kCount},
        {"HideEveryXLevel", &C::HideEveryXLevel, 0.0, kCount},
        {"ShowEveryXLevel", &C::ShowEveryXLevel, 0.0, kCount},
        {"FreezeTime", &C::FreezeTime, 0.0, kSeconds},
        {"ButtonDelay", &C::ButtonDelay, 0.0, kSeconds},
        {"UseFS", &C::UseFS},
    };
    return f;
}

Fields<FSAtEndConfig> FieldsOf(const FSAtEndConfig*) {
    static const RemoteField<FSAtEndConfig> f[] = {{"IsEnabled", &FSAtEndConfig::IsEnabled}};
    return f;
}

// Low settings are stored as they come and corrected on use: 0 passes here and Effective() then
// yields 2. A value of 101 is refused, so the default of 5 stays.
Fields<RVMultiplierConfig> FieldsOf(const RVMultiplierConfig*) {
    static const RemoteField<RVMultiplierConfig> f[] = {
        {"Multiplier", &RVMultiplierConfig::Multiplier, 0.0, 100.0}};
    return f;
}

// InvincibilityAfterReviveTime is an int, so 3.5 is refused as not whole rather than rounded.
Fields<ReviveConfig> FieldsOf(const ReviveConfig*) {
    using C = ReviveConfig;
    static const RemoteField<C> f[] = {
        {"IsEnabled", &C::IsEnabled},
        {"UseFS", &C::UseFS},
        {"NumberFreeTry", &C::NumberFreeTry, 0.0, kCount},
        {"DontShowBeforeGameCount", &C::DontShowBeforeGameCount, 0.0, kCount},
        {"InvincibilityAfterReviveTime", &C::InvincibilityAfterReviveTime, 0.0, kSeconds},
    };
    return f;
}

// The range lets a divider of 0 through, so code that divides by it has to apply its own lower
// limit.
Fields<ReviveFullLevelConfig> FieldsOf(const ReviveFullLevelConfig*) {
    using C = ReviveFullLevelConfig;
    static const RemoteField<C> f[] = {
        {"IsOnMenuScreen", &C::IsOnMenuScreen},
        {"IsOnLostScreen", &C::IsOnLostScreen},
        {"UseFS", &C::UseFS},
        {"DontShowBeforeGameCount", &C::DontShowBeforeGameCount, 0.0, kCount},
        {"InjuredDurationDivider", &C::InjuredDurationDivider, 0.0, 100.0},
    };
    return f;
}

Fields<EmojisConfig> FieldsOf(const EmojisConfig*) {
    static const RemoteField<EmojisConfig> f[] = {{"IsEnabled", &EmojisConfig::IsEnabled}};
    return f;
}

Fields<NewEndScreenConfig> FieldsOf(const NewEndScreenConfig*) {
    static const RemoteField<NewEndScreenConfig> f[] = {{"IsEnabled", &NewEndScreenConfig::IsEnabled}};
    return f;
}

Fields<InvincibilityConfig> FieldsOf(const InvincibilityConfig*) {
    using C = InvincibilityConfig;
    static const RemoteField<C> f[] = {
        {"IsEnabled", &C::IsEnabled},
        {"Duration", &C::Duration, 0.0, kSeconds},
        {"UseFS", &C::UseFS},
        {"NumberFreeTry", &C::NumberFreeTry, 0.0, kCount},
        {"DontShowBeforeGameCount", &C::DontShowBeforeGameCount, 0.0, kCount},
    };
    return f;
}

// The trailing true excludes the lower end: 0.01 is accepted, 0 is refused and the scale stays at
// 1.
Fields<FasterGameEnd> FieldsOf(const FasterGameEnd*) {
    // A time scale of 0 would stop the race for good.
    static const RemoteField<FasterGameEnd> f[] = {{"EndSpeed", &FasterGameEnd::EndSpeed, 0.0, 100.0, true}};
    return f;
}

// LoadFromSdk does not store this record; whoever needs it calls ReadRemote and keeps the result.
Fields<FlightModeConfig> FieldsOf(const FlightModeConfig*) {
    using C = FlightModeConfig;
    static const RemoteField<C> f[] = {
        {"FlightModeEnabled", &C::FlightModeEnabled},
        {"AllowedGames", &C::AllowedGames, 0.0, kCount},
        {"UsePopUp", &C::UsePopUp},
        {"PopUpText", &C::PopUpText},
        {"UseFakeAd", &C::UseFakeAd},
        {"ForceNoInterstitial", &C::ForceNoInterstitial},
        {"AdSeconds", &C::AdSeconds, 0.0, kSeconds},
    };
    return f;
}

}  // namespace

// Without remote settings the defaults come back silently; once there are settings, a missing item
// or a bad field is logged by the reader.
template <class T>
T RemoteConfigsLoader::ReadRemote() {
    if (!Sdk::Get().HasRemoteSettings()) return T{};
    return RemoteRecordReader::Read<T>(Sdk::Get().RemoteSettingsItem(T::cTypeName),
                                       FieldsOf(static_cast<const T*>(nullptr)));
}

// The template's body and the tables are visible in this source file alone, so other sources can
// link only to the types instantiated here.
template DebugConfig RemoteConfigsLoader::ReadRemote<DebugConfig>();
template FreezeConfig RemoteConfigsLoader::ReadRemote<FreezeConfig>();
template FSAtEndConfig RemoteConfigsLoader::ReadRemote<FSAtEndConfig>();
template RVMultiplierConfig RemoteConfigsLoader::ReadRemote<RVMultiplierConfig>();
template ReviveConfig RemoteConfigsLoader::ReadRemote<ReviveConfig>();
template ReviveFullLevelConfig RemoteConfigsLoader::ReadRemote<ReviveFullLevelConfig>();
template EmojisConfig RemoteConfigsLoader::ReadRemote<EmojisConfig>();
template NewEndScreenConfig RemoteConfigsLoader::ReadRemote<NewEndScreenConfig>();
template InvincibilityConfig RemoteConfigsLoader::ReadRemote<InvincibilityConfig>();
template FasterGameEnd RemoteConfigsLoader::ReadRemote<FasterGameEnd>();
template FlightModeConfig RemoteConfigsLoader::ReadRemote<FlightModeConfig>();

// Each slot is replaced by a whole new record, so a field absent from the new settings returns to
// its default and not to its previous value. References handed out by Get stay valid and show the
// new values.
void RemoteConfigsLoader::LoadFromSdk() {
    debugConfig = ReadRemote<DebugConfig>();
    freezeConfig = ReadRemote<FreezeConfig>();
    fsAtEndConfig = ReadRemote<FSAtEndConfig>();
    rvMultiplierConfig = ReadRemote<RVMultiplierConfig>();
    reviveConfig = ReadRemote<ReviveConfig>();
    reviveFullLevelConfig = ReadRemote<ReviveFullLevelConfig>();
    emojisConfig = ReadRemote<EmojisConfig>();
    newEndScreenConfig = ReadRemote<NewEndScreenConfig>();
    invincibilityConfig = ReadRemote<InvincibilityConfig>();
    fasterGameEnd = ReadRemote<FasterGameEnd>();
    Log::Info("Remote Settings", "loaded: " + debugConfig.logValue);
}

// Assigning an empty record brings back the initial values written in the struct, so the defaults
// are kept in one place.
void RemoteConfigsLoader::ResetToDefaults() {
    debugConfig = {};
    freezeConfig = {};
    fsAtEndConfig = {};
    rvMultiplierConfig = {};
    reviveConfig = {};
    reviveFullLevelConfig = {};
    emojisConfig = {};
    newEndScreenConfig = {};
    invincibilityConfig = {};
    fasterGameEnd = {};
}

void RemoteConfigsLoader::Awake() {
    // A second loader removes its object and leaves before subscribing, so the settings are not
    // loaded twice.
    if (_instance && _instance.Get() != this) {
        Engine::Get().Destroy(gameObject());
        return;
    }
    _instance = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
    // The callback captures nothing: LoadFromSdk is static and touches no instance.
    sdkInitialized = Sdk::Get().SubscribeInitialized([] { LoadFromSdk(); });
    // A service that finished before we were made will not call back.
    if (Sdk::Get().IsInitialized()) LoadFromSdk();
}

// A rejected duplicate passes through here as well; the comparison keeps it from clearing the
// handle of the loader in force.
void RemoteConfigsLoader::OnDestroy() {
    OnUnloading();
    if (_instance.Get() == this) _instance.Reset();
}

void RemoteConfigsLoader::OnUnloading() {
    sdkInitialized.Reset();
}

}  // namespace holdrun
