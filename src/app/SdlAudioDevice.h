#pragma once
// The sound card through SDL2: SDL's audio thread pulls from the mixer in its callback. Only the
// window program links this (it needs SDL2).
#include <SDL2/SDL.h>

#include "platform/audio/IAudioDevice.h"

namespace holdrun {

class SdlAudioDevice final : public IAudioDevice {
  public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string_view name() const override { return "the audio device"; }
    bool Start(AudioMixer& mixer, std::string& error) override;
    void Stop() override;

  private:
    static void Pull(void* mixer, Uint8* stream, int bytes);

    SDL_AudioDeviceID device = 0;
    bool ownsSubsystem = false;
};

}  // namespace holdrun
