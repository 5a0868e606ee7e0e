/*
 * Holds the one mixer and its current device, and swaps devices while keeping the mixer.
 */
#include "platform/audio/Audio.h"

#include <string>

#include "platform/audio/SilentAudioDevice.h"
#include "platform/data/Log.h"

namespace holdrun {
namespace {

// The device is stopped before the mixer it pulls from goes, also at process exit.
struct Output {
    AudioMixer mixer;
    std::unique_ptr<IAudioDevice> device = std::make_unique<SilentAudioDevice>();
    ~Output() { device->Stop(); }
};

// Created on first use, so the order in which other statics are set up does not matter.
Output& Current() {
    static Output output;
    return output;
}

}  // namespace

AudioMixer& Audio::Mixer() {
    return Current().mixer;
}

IAudioDevice& Audio::Device() {
    return *Current().device;
}

bool Audio::SetDevice(std::unique_ptr<IAudioDevice> device) {
    Output& out = Current();
    // The old device must stop first, because SetPulled(false) empties queues and voices that its
    // thread would otherwise be using.
    out.device->Stop();
    out.mixer.SetPulled(false);
    out.device = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
    std::string error;
    if (out.device->Start(out.mixer, error)) {
        out.mixer.SetPulled(true);
        return true;
    }
    // A failed start without an error text keeps the device and logs nothing.
    if (!error.empty()) {
        Log::Warning("Audio", std::string(out.device->name()) + " cannot play (" + error +
                                  "); the game goes on without sound");
        out.device = std::make_unique<SilentAudioDevice>();
    }
    return false;
}

}  // namespace holdrun
