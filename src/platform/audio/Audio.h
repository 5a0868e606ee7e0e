#pragma once
// The process-wide sound output: one mixer, fed by every audio source, and the device it plays
// through. Until a device is set the silent one is used.
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioDevice.h"

namespace holdrun {

class Audio {
  public:
    static AudioMixer& Mixer();
    static IAudioDevice& Device();
    // Stops the device in use and starts this one (nullptr: the silent one). A device that cannot
    // start is reported in one log line and the silent one takes its place. True when it plays.
    static bool SetDevice(std::unique_ptr<IAudioDevice> device);
};

}  // namespace holdrun
