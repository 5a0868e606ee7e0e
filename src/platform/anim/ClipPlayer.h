#pragma once
// The simple clip player: plays one clip at a time on its object's tree, sampled in the animation
// part of the frame. Each clip has a state with its own time, speed and loop flag.
//
// - Time is in seconds and keeps growing over the passes of a looping clip. A negative time on a
//   looping clip is an earlier pass (the clip is already moving, in the phase the obstacle timing
//   folds it to), which is how obstacles start in different phases of the same clip; a clip that
//   does not loop holds its first pose and fires nothing until its time reaches 0.
// - Speed 0 holds the pose; a negative speed plays backwards (a looping clip wraps at 0).
// - Events fire once per pass over their time, in the order played, however many passes or events
//   one frame crosses; an event at the start of a pass fires with it. A clip that does not loop
//   stops at its end, holding the end pose (an event at the end fires).
// - What a clip animates is found on this player's object when a clip starts (a copy finds its
//   own); channels and events that find nothing are reported once and the rest of the clip plays.
//   Animated fields must be plain members of their component: their address is kept while the
//   component lives.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace holdrun {

class ClipPlayer;

class ClipState {
  public:
    const std::string& name() const { return source->name(); }
    const AnimationClip& clip() const { return *source; }
    float length() const { return source->length(); }
    float time() const { return static_cast<float>(stateTime); }
    void SetTime(float seconds);  // a jump: the events between are not fired
    float normalizedTime() const;
    float speed() const { return stateSpeed; }
    void SetSpeed(float value);
    bool looping() const { return loop; }
    void SetLooping(bool value) { loop = value; }
    bool IsPlaying() const { return playing; }

  private:
    friend class ClipPlayer;

    struct TransformBinding {
        Handle<Transform> target;
        EClipProperty property;
        int channels[4];      // index into the clip's channels per axis, -1 where not animated
        glm::vec3 restEuler;  // the axes a euler clip leaves out
    };
    struct ActiveBinding {
        Handle<GameObject> target;
        int channel;
    };
    enum class EFieldType : uint8_t { Float, Int, Bool };
    struct FieldBinding {
        Handle<Component> owner;
        void* address;
        EFieldType type;
        int channel;
    };
    struct EventTarget {
        Handle<Component> component;
        MethodThunk call;
    };
    // Found on the player's own object; a copied state starts without, so a copy binds to itself.
    struct Bindings {
        Bindings() = default;
        Bindings(const Bindings&) {}
        Bindings& operator=(const Bindings&) {
            bound = false;
            return *this;
        }
        std::vector<TransformBinding> transforms;
        std::vector<ActiveBinding> actives;
        std::vector<FieldBinding> fields;
        std::vector<EventTarget> eventTargets;
        std::vector<uint32_t> eventFirst;  // event i calls eventTargets[eventFirst[i], eventFirst[i + 1])
        bool bound = false;
    };

    explicit ClipState(std::shared_ptr<const AnimationClip> clip);
    bool Loops() const;  // looping, and long enough to loop
    double SampleTime() const;
    bool AtEnd() const;

    std::shared_ptr<const AnimationClip> source;
    double stateTime = 0.0;
    float stateSpeed = 1.0f;
    bool loop = false;
    bool playing = false;
    uint32_t changes =
        0;  // counts jumps, starts and stops, so an event that makes one ends the frame's events
    Bindings bindings;
};

class ClipPlayer final : public ComponentOf<ClipPlayer> {
  public:
    // Settings.
    std::string defaultClip;  // the first clip added, unless set
    bool playAutomatically = true;
    bool unscaledTime = false;  // real time: an interface that animates while the game is paused

    // Adds a clip, or replaces the one of the same name (its state starts again).
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    int clipCount() const { return static_cast<int>(states.size()); }
    // Null when the player has no such clip. Valid until the next AddClip.
    ClipState* GetState(std::string_view clipName);
    const ClipState* GetState(std::string_view clipName) const;
    ClipState* DefaultState() { return GetState(defaultClip); }

    // Plays a clip from its state's time, stopping the others; a clip at its end starts over.
    // False when there is no such clip.
    bool Play();
    bool Play(std::string_view clipName);
    void Stop();  // every clip stops and its time goes back to 0; the pose stays
    void Stop(std::string_view clipName);
    void Rewind();  // every clip's time goes back to 0
    void Rewind(std::string_view clipName);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view clipName) const;

    void OnEnable() override;
    void AnimationUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    bool Advance(size_t index, float deltaTime);  // false when an event took this player away
    bool Apply(size_t index);                     // false when switching an object took this player away
    // Fires the events of state `index` passed between `from` and `to`, the end included when the
    // clip `ended`. Events stop once one of them changes the state or takes the player away.
    void FireEvents(size_t index, double from, double to, bool ended);
    bool Fire(size_t index, size_t eventIndex);
    void Bind(ClipState& state);
    void StopState(ClipState& state);

    std::vector<ClipState> states;
};

}  // namespace holdrun
