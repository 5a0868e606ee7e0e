#pragma once
// Which platform the program was built for, by the names the game's log lines use.
#include <string_view>

namespace holdrun {

enum class ERuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class RuntimePlatform {
  public:
    static ERuntimePlatform Current();
    static std::string_view Name(ERuntimePlatform platform);
};

}  // namespace holdrun
