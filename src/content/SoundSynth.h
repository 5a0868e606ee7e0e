#pragma once
// The game's sound effects, made in code: a few oscillators, a noise source and envelopes. Each
// effect is made once per process and shared by every source that plays it.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace holdrun {

class SoundSynth {
  public:
    static std::shared_ptr<const AudioClip> WinJingle();  // a bright rising arpeggio
    static std::shared_ptr<const AudioClip> LoseSting();  // two falling, sagging notes
    static std::shared_ptr<const AudioClip> GemBlip();    // a short upward chirp
    static std::shared_ptr<const AudioClip> Whoosh();     // swelling air, for a blade's cut
    static std::shared_ptr<const AudioClip> Thud();       // a low knock, for a hit
    static std::shared_ptr<const AudioClip> Click();      // a dry tick, for buttons and stars
    static std::shared_ptr<const AudioClip> Footstep();   // a soft, short tap
    static std::shared_ptr<const AudioClip> Splash();     // spray over a bubble, for water and paddling
    static std::shared_ptr<const AudioClip> Boing();      // a rising spring, for a pillow's jump
    static std::shared_ptr<const AudioClip> Squish();     // a wet falling squeeze
};

}  // namespace holdrun
