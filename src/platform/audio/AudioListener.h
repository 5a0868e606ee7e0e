#pragma once
// What the player hears of every source: an overall volume and the game's sound switch. While
// muted no source starts and nothing already playing is heard.
namespace holdrun {

class AudioListener {
  public:
    static float volume() { return listenerVolume; }
    static void SetVolume(float v);  // 0..1
    static bool muted() { return mutedB; }
    static void SetMuted(bool on);

  private:
    static void Apply();
    static inline float listenerVolume = 1.0f;
    static inline bool mutedB = false;
};

}  // namespace holdrun
