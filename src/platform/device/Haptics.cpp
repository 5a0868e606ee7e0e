/*
 * Holds the one haptics object of the process, built as a LogHaptics on first use so that Get
 * works before any Set.
 */
#include "platform/device/Haptics.h"

#include "platform/device/LogHaptics.h"

namespace holdrun {
namespace {
std::unique_ptr<IHaptics>& Current() {
    static std::unique_ptr<IHaptics> haptics = std::make_unique<LogHaptics>();
    return haptics;
}
}  // namespace

IHaptics& Haptics::Get() {
    return *Current();
}
void Haptics::Set(std::unique_ptr<IHaptics> haptics) {
    Current() = haptics ? std::move(haptics) : std::make_unique<LogHaptics>();
}

}  // namespace holdrun
