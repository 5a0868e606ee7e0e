/*
 * Picks the platform at compile time through the preprocessor, so Current returns a constant for a
 * given build, and maps platform values to text.
 */
#include "platform/device/RuntimePlatform.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace holdrun {

ERuntimePlatform RuntimePlatform::Current() {
#if defined(__ANDROID__)
    return ERuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    // __APPLE__ is defined for iOS too, so the iPhone test has to come before the plain __APPLE__
    // one, or a phone would report OSXPlayer.
    return ERuntimePlatform::IPhonePlayer;
#elif defined(__APPLE__)
    return ERuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return ERuntimePlatform::WindowsPlayer;
#else
    return ERuntimePlatform::LinuxPlayer;
#endif
}

std::string_view RuntimePlatform::Name(ERuntimePlatform platform) {
    switch (platform) {
        case ERuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case ERuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case ERuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case ERuntimePlatform::Android:
            return "Android";
        case ERuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
    }
    return "Unknown";
}

}  // namespace holdrun
