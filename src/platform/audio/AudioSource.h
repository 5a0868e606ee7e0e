#pragma once
// Plays clips into the mixer. Whether a source is playing is answered from the source's own
// bookkeeping on the game thread (clip length over pitch, in the engine's real-time frames), never
// from the audio thread, so it is the same answer on every run and in every test. Pitch and loop
// are taken when a clip starts; volume and mute follow while it plays.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace holdrun {

class AudioSource final : public ComponentOf<AudioSource> {
  public:
    // ---- settings ----
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed, 0.05..3
    bool loop = false;
    bool playOnAwake = false;  // plays whenever it is enabled
    bool mute = false;         // plays on, unheard

    AudioSource() = default;
    // Settings only: a copy starts silent, with voices of its own.
    AudioSource(const AudioSource& other);

    // ---- operations ----
    void Play();  // from the start, also when already playing
    void PlayDelayed(float seconds);
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShotClip, float volumeScale = 1.0f);
    void Stop();  // the clip, a pending delayed start and every one-shot
    bool isPlaying() const;
    // Grows with every start of any source: which of several started longest ago.
    uint64_t lastPlayOrder() const { return playOrder; }

    // ---- ticks ----
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void DescribeFields(FieldVisitor& v) override;

  private:
    void StartClip();
    float Gain() const;
    static double Now();  // real seconds from the integer clock, exact however long the game runs
    static float Duration(const AudioClip& c, float pitch);

    uint32_t owner = ++ownerCount;  // the mixer's name for this source's voices
    uint64_t clipTicket = 0;
    double clipEnd = 0.0;      // when the clip stops, in real time; infinite while it loops
    double oneShotsEnd = 0.0;  // when the last one-shot stops
    double delayedStart = 0.0;
    bool delayedB = false;
    float sentGain = 0.0f;
    uint64_t playOrder = 0;

    static inline uint32_t ownerCount = 0;
    static inline uint64_t playCount = 0;
};

}  // namespace holdrun
