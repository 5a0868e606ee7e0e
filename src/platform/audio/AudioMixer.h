#pragma once
// Our mixer. The game thread asks for voices to start and stop; the device's thread pulls mixed
// frames. The two meet only in hand-off rings: the game thread never waits for the audio thread
// and neither allocates once running. Clips travel with their voices and come back to the game
// thread when a voice ends, so the last reference to a clip is never dropped on the audio thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/HandOffRing.h"

namespace holdrun {

class AudioMixer {
  public:
    static constexpr int cChannels = 2;  // interleaved stereo at AudioClip::cSampleRate
    static constexpr int cVoices = 32;   // one more steals the oldest

    // Playback speeds the mixer takes; anything else (not finite) plays at 1.
    static float SafePitch(float pitch);

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // ---- game thread ----
    // Starts a voice of `owner` (an id the caller picks) and returns its ticket. Gain is ownerGain x
    // scale, so an owner's volume can change while its voices play. Nothing is queued while no
    // device pulls: the ticket is still given, the voice is simply never heard.
    uint64_t Play(uint32_t owner, const std::shared_ptr<const AudioClip>& clip, float ownerGain, float scale,
                  float pitch, bool loop);
    void StopVoice(uint64_t ticket);
    void StopOwner(uint32_t owner);
    void SetOwnerGain(uint32_t owner, float gain);
    void SetMasterGain(float gain) { master.store(gain, std::memory_order_relaxed); }
    float masterGain() const { return master.load(std::memory_order_relaxed); }

    // Called while no device pulls: on, the mixer takes requests from now on; off, it forgets every
    // voice and request.
    void SetPulled(bool pulled);
    bool pulled() const { return pulledB; }
    int droppedRequests() const { return dropped; }

    // ---- the device's thread (the game thread while no device runs) ----
    void Mix(float* interleaved, int frames);

  private:
    enum class ECommand : uint8_t { None, Play, StopVoice, StopOwner, SetOwnerGain };
    struct Command {
        ECommand type = ECommand::None;
        uint32_t owner = 0;
        uint64_t ticket = 0;
        std::shared_ptr<const AudioClip> clip;
        float gain = 0.0f;
        float scale = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
    };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;  // kept after the voice ends until it is handed back
        const float* samples = nullptr;
        size_t count = 0;
        double position = 0.0;
        uint64_t ticket = 0;
        uint32_t owner = 0;
        float gain = 0.0f;
        float scale = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool active = false;
    };

    void Submit(Command&& command);
    void Apply(Command& command);
    void Start(Command& command);
    void MixVoice(Voice& voice, float* out, int frames);
    void Retire(Voice& voice);
    void ReleaseRetired();

    // audio thread
    std::array<Voice, cVoices> voices{};
    // game thread
    HandOffRing<Command, 256> commands;
    HandOffRing<std::shared_ptr<const AudioClip>, 512> retired;  // at most voices + queued plays
    uint64_t nextTicket = 1;
    int dropped = 0;
    bool pulledB = false;
    std::atomic<float> master{1.0f};
};

}  // namespace holdrun
