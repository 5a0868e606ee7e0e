#include "app/SdlAudioDevice.h"

#include <string>

#include "platform/audio/AudioMixer.h"

namespace holdrun {
namespace {

constexpr Uint16 kFramesPerCallback = 512;  // about 11 ms: a sound starts within a frame or so

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    Stop();
}

bool SdlAudioDevice::Start(AudioMixer& mixer, std::string& error) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        ownsSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::cSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::cChannels;
    want.samples = kFramesPerCallback;
    want.callback = &SdlAudioDevice::Pull;
    want.userdata = &mixer;
    // No changes allowed: SDL converts to what the card takes, so the mixer always writes one format.
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        Stop();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudioDevice::Stop() {
    // Closing waits for a callback under way, so the mixer is left alone once this returns.
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem = false;
}

void SdlAudioDevice::Pull(void* mixer, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::cChannels);
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace holdrun
