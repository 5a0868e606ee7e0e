#pragma once
// The process-wide haptics service; the game reaches it through Haptics::Get().
#include <memory>

#include "platform/device/IHaptics.h"

namespace holdrun {

class Haptics {
  public:
    static IHaptics& Get();
    static void Set(std::unique_ptr<IHaptics> haptics);  // nullptr restores the logging one
};

}  // namespace holdrun
