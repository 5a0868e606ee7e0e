/*
 * Keeps the process-wide service in a function-local static that starts as a NullSdk and is never
 * left null.
 */
#include "platform/sdk/Sdk.h"

namespace holdrun {
namespace {
std::unique_ptr<ISdk>& Current() {
    static std::unique_ptr<ISdk> sdk = std::make_unique<NullSdk>();
    return sdk;
}
}  // namespace

ISdk& Sdk::Get() { return *Current(); }
void Sdk::Set(std::unique_ptr<ISdk> sdk) { Current() = sdk ? std::move(sdk) : std::make_unique<NullSdk>(); }

}  // namespace holdrun
