/*
 * Plays clips on an object tree, with one state for each clip name. Play stops the other states
 * and marks the bindings stale; the next AnimationUpdate runs Advance, which binds if needed,
 * moves the time, applies the curves and then fires the events passed. Bind resolves paths, fields
 * and methods once, so later frames work from handles. Switching objects and calling event methods
 * can run code that changes this player, so state is found again by index and checked after such
 * calls.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"

namespace holdrun {
namespace {

constexpr std::string_view kTag = "Clip";
// A tiny clip at a huge speed would otherwise fire its events millions of times in one frame.
constexpr double kMaxPassesPerFrame = 64.0;

// Finds one field by name by letting a component describe its fields to it. Bind casts the type
// numbers 0, 1 and 2 to ClipState::EFieldType, so they must stay in step with that enum.
class FieldFinder final : public FieldVisitor {
  public:
    explicit FieldFinder(std::string_view wanted) : wanted(wanted) {}
    void Visit(std::string_view name, EFieldRole, bool& v) override { Take(name, &v, 2); }
    void Visit(std::string_view name, EFieldRole, int& v) override { Take(name, &v, 1); }
    void Visit(std::string_view name, EFieldRole, float& v) override { Take(name, &v, 0); }
    void Visit(std::string_view name, EFieldRole, glm::vec3&) override { Other(name); }
    void Visit(std::string_view name, EFieldRole, glm::quat&) override { Other(name); }
    void Visit(std::string_view name, EFieldRole, std::string&) override { Other(name); }
    void VisitReference(std::string_view name, HandleRef) override { Other(name); }

    std::string_view wanted;
    void* address = nullptr;
    int type = 0;  // float, int, bool
    bool otherType = false;

  private:
    void Take(std::string_view name, void* field, int fieldType) {
        // The first field with the wanted name wins.
        if (name != wanted || address) return;
        address = field;
        type = fieldType;
    }
    // Remembers that the name exists with a type that cannot be animated, so that Bind can tell
    // this apart from an unknown name.
    void Other(std::string_view name) { otherType = otherType || name == wanted; }
};

// Finds a method by name whose parameter accepts the event's argument. One that does not accept it
// only sets `refused`, and the search goes on, so a later method of the same name can still match.
class MethodFinder final : public MethodVisitor {
  public:
    MethodFinder(std::string_view wanted, EMethodArg given) : wanted(wanted), given(given) {}
    void Visit(std::string_view name, EMethodArg takes, MethodThunk call) override {
        if (name != wanted || found) return;
        if (!MethodAccepts(takes, given)) {
            refused = true;
            return;
        }
        found = call;
    }

    std::string_view wanted;
    EMethodArg given;
    MethodThunk found = nullptr;
    bool refused = false;
};

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// fmod keeps the sign of its first operand: -0.5 over a length of 2 gives -0.5, which is moved up
// to 1.5. The length must be above 0.
double PositiveModulo(double t, double length) {
    const double m = std::fmod(t, length);
    return m < 0.0 ? m + length : m;
}

}  // namespace

// ---- states ----

ClipState::ClipState(std::shared_ptr<const AnimationClip> clip)
    : source(std::move(clip)), loop(source->looping()) {}

void ClipState::SetTime(float seconds) {
    stateTime = std::isfinite(seconds) ? seconds : 0.0;
    // Tells Fire() that the state was changed during an event call, so the frame's other events
    // are dropped.
    ++changes;
}

float ClipState::normalizedTime() const {
    const float l = length();
    return l > 0.0f ? time() / l : 0.0f;
}

void ClipState::SetSpeed(float value) {
    if (std::isfinite(value)) stateSpeed = value;
}

// The length test matters to callers: SampleTime() and FireEvents() divide by the length whenever
// this is true.
bool ClipState::Loops() const {
    return loop && source->length() > 0.0f;
}

// stateTime runs on past the length and is only folded here. At time 5 with length 2, a looping
// clip samples 1 and a one-shot samples 2.
double ClipState::SampleTime() const {
    const double length = source->length();
    if (!Loops()) return std::clamp(stateTime, 0.0, length);
    return PositiveModulo(stateTime, length);
}

// The end depends on direction: 0 when played backwards, the length otherwise. A speed of 0 counts
// as forwards.
bool ClipState::AtEnd() const {
    if (Loops()) return false;
    return stateSpeed < 0.0f ? stateTime <= 0.0 : stateTime >= source->length();
}

// ---- the player ----

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // The first clip added becomes the default unless one was named before.
    if (defaultClip.empty()) defaultClip = clip->name();
    for (ClipState& s : states) {
        if (s.name() != clip->name()) continue;
        // The new clip takes the old one's slot, so the indexes of the other states stay valid.
        s = ClipState(std::move(clip));
        return;
    }
    states.push_back(ClipState(std::move(clip)));
}

ClipState* ClipPlayer::GetState(std::string_view clipName) {
    for (ClipState& s : states)
        if (s.name() == clipName) return &s;
    return nullptr;
}

const ClipState* ClipPlayer::GetState(std::string_view clipName) const {
    // The cast is sound because the other overload only searches and changes nothing.
    return const_cast<ClipPlayer*>(this)->GetState(clipName);
}

bool ClipPlayer::Play() {
    return Play(defaultClip);
}

bool ClipPlayer::Play(std::string_view clipName) {
    ClipState* s = GetState(clipName);
    if (!s) {
        Log::Once(ELogLevel::Warning, "play " + std::string(clipName), kTag,
                  "\"" + (gameObject() ? gameObject()->GetName() : std::string()) + "\" has no clip \"" +
                      std::string(clipName) + "\" to play");
        return false;
    }
    // One clip plays at a time. Stopping the others also sends them back to time 0.
    for (ClipState& other : states)
        if (&other != s && other.playing) StopState(other);
    // Playing a clip that already plays leaves its time, bindings and change count alone.
    if (s->playing) return true;
    // A finished clip starts over from the end it departs from: 0 forwards, its length backwards.
    // A time between the ends is kept.
    if (s->AtEnd()) s->stateTime = s->stateSpeed < 0.0f ? s->length() : 0.0;
    s->playing = true;
    s->bindings.bound = false;  // the tree may have changed since it last played
    // If an event of this same state called Play, the count makes Fire() drop what was left of the
    // earlier run.
    ++s->changes;
    return true;
}

void ClipPlayer::Stop() {
    for (ClipState& s : states) StopState(s);
}

void ClipPlayer::Stop(std::string_view clipName) {
    if (ClipState* s = GetState(clipName)) StopState(*s);
}

// Moves the time only; a playing clip goes on playing from 0.
void ClipPlayer::Rewind() {
    for (ClipState& s : states) s.SetTime(0.0f);
}

void ClipPlayer::Rewind(std::string_view clipName) {
    if (ClipState* s = GetState(clipName)) s->SetTime(0.0f);
}

bool ClipPlayer::IsPlaying() const {
    return std::any_of(states.begin(), states.end(), [](const ClipState& s) { return s.playing; });
}

bool ClipPlayer::IsPlaying(std::string_view clipName) const {
    const ClipState* s = GetState(clipName);
    return s && s->playing;
}

void ClipPlayer::OnEnable() {
    // The GetState test keeps a player without its default clip from logging a warning each time
    // it is enabled. A clip that already plays is not disturbed.
    if (playAutomatically && !IsPlaying() && GetState(defaultClip)) Play();
}

void ClipPlayer::AnimationUpdate() {
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Goes by index and reads the size anew, since event methods may add clips. When Advance
    // returns false the player may be gone, so no member is touched after it.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].playing && !Advance(i, dt)) return;
}

void ClipPlayer::DescribeFields(FieldVisitor& v) {
    v.Setting("defaultClip", defaultClip);
    v.Setting("playAutomatically", playAutomatically);
    v.Setting("unscaledTime", unscaledTime);
}

void ClipPlayer::StopState(ClipState& state) {
    state.playing = false;
    state.stateTime = 0.0;
    ++state.changes;
}

// Moves one state by a frame. Returns false once the player no longer exists.
bool ClipPlayer::Advance(size_t index, float deltaTime) {
    // Taken before any outside code runs, so it can still tell at the end whether the player
    // survived.
    const Handle<ClipPlayer> self(this);
    ClipState& s = states[index];
    if (!s.bindings.bound) Bind(s);
    const double length = s.length();
    const double from = s.stateTime;
    double to = from + static_cast<double>(deltaTime) * s.stateSpeed;
    bool ended = false;
    if (!s.Loops()) {
        // A one-shot ends only in the direction it travels. From 1.9 with a step of 0.2 and length
        // 2, `to` would be 2.1 and is cut to 2. A clip set to a time below 0 with a positive speed
        // runs up to 0 first.
        if (s.stateSpeed > 0.0f && to >= length) {
            to = length;
            ended = true;
        } else if (s.stateSpeed < 0.0f && to <= 0.0) {
            to = 0.0;
            ended = true;
        }
    }
    // Stored before anything is applied, so hooks and events see the new time. If one of them sets
    // another time, that is not overwritten.
    s.stateTime = to;
    if (ended) s.playing = false;  // before the events, so one of them may play it again
    if (!Apply(index)) return false;
    // Fired after Apply, so the methods find the objects in this frame's pose. It gets the values
    // of `from` and `to`, because the state's own time may have been changed by now.
    FireEvents(index, from, to, ended);
    return static_cast<bool>(self);
}

// Writes the state's pose: transforms, then fields, then active flags. Targets that no longer
// exist are skipped. Returns false when a hook destroyed the player.
bool ClipPlayer::Apply(size_t index) {
    ClipState& s = states[index];
    const float t = static_cast<float>(s.SampleTime());
    const std::vector<ClipChannel>& channels = s.source->channels();
    for (const ClipState::TransformBinding& b : s.bindings.transforms) {
        Transform* tr = b.target.Get();
        if (!tr) continue;
        // An axis without a channel has index -1 and keeps the value passed in, so a clip with
        // only "localPosition.y" leaves x and z as they are.
        const auto value = [&](int axis, float kept) {
            return b.channels[axis] < 0 ? kept
                                        : channels[static_cast<size_t>(b.channels[axis])].curve.Evaluate(t);
        };
        switch (b.property) {
            case EClipProperty::LocalPosition:
            case EClipProperty::LocalScale: {
                const bool position = b.property == EClipProperty::LocalPosition;
                const glm::vec3 old = position ? tr->localPosition() : tr->localScale();
                const glm::vec3 v(value(0, old.x), value(1, old.y), value(2, old.z));
                // One number that is not finite drops the whole vector, and the object keeps its
                // last value.
                if (!Finite(v)) break;
                position ? tr->SetLocalPosition(v) : tr->SetLocalScale(v);
                break;
            }
            case EClipProperty::LocalEuler: {
                // Missing axes come from the angles stored by Bind and not from the current
                // rotation: many angle sets describe one rotation, so angles read back each frame
                // could jump.
                const glm::vec3 e(value(0, b.restEuler.x), value(1, b.restEuler.y), value(2, b.restEuler.z));
                if (Finite(e)) tr->SetLocalRotation(Euler(e.x, e.y, e.z));
                break;
            }
            case EClipProperty::LocalRotation: {
                const glm::quat old = tr->localRotation();
                // glm's constructor takes w first, while the clip counts x, y, z, w. That is why w
                // is channel 3 here.
                const glm::quat q(value(3, old.w), value(0, old.x), value(1, old.y), value(2, old.z));
                const float len = glm::length(q);
                // Components interpolated one by one do not keep unit length, so the result is
                // normalized. Near zero length there is no usable direction, and the old rotation
                // stays.
                if (std::isfinite(len) && len > 1e-6f) tr->SetLocalRotation(q / len);
                break;
            }
            default:
                break;
        }
    }
    for (const ClipState::FieldBinding& b : s.bindings.fields) {
        // The address points into the owner, so it may be used only while the owner's handle still
        // resolves.
        if (!b.owner.Get()) continue;
        const AnimationCurve& curve = channels[static_cast<size_t>(b.channel)].curve;
        switch (b.type) {
            case ClipState::EFieldType::Float:
                *static_cast<float*>(b.address) = curve.Evaluate(t);
                break;
            case ClipState::EFieldType::Int:
                *static_cast<int*>(b.address) = static_cast<int>(
                    std::clamp(std::round(curve.EvaluateStepped(t)), float(INT_MIN), float(INT_MAX)));
                break;
            case ClipState::EFieldType::Bool:
                *static_cast<bool*>(b.address) = curve.EvaluateStepped(t) > 0.5f;
                break;
        }
    }
    // Last: switching objects runs their hooks, which may change this player and its states.
    const Handle<ClipPlayer> self(this);
    // Holds the clip for the loop below, where a hook may replace the one in the state.
    const std::shared_ptr<const AnimationClip> clip = s.source;
    // Both limits are read again on each pass, because SetActive may run code that changes the
    // states or their bindings.
    for (size_t i = 0; index < states.size() && i < states[index].bindings.actives.size(); ++i) {
        // A copy, since the list it comes from may be cleared during SetActive.
        const ClipState::ActiveBinding b = states[index].bindings.actives[i];
        GameObject* go = b.target.Get();
        if (!go) continue;
        go->SetActive(clip->channels()[static_cast<size_t>(b.channel)].curve.EvaluateStepped(t) > 0.5f);
        if (!self) return false;
    }
    return true;
}

// Fires the events passed between `from` and `to`. Forwards, a frame covers from <= t < to, so an
// event at 1.0 is skipped by the frame 0.9 to 1.0 and fired by the frame 1.0 to 1.1. Backwards the
// open side is again `to`. The frame that ends a one-shot includes `to`, as no later frame would.
void ClipPlayer::FireEvents(size_t index, double from, double to, bool ended) {
    // Held here: an event may replace the state's clip.
    const std::shared_ptr<const AnimationClip> clip = states[index].source;
    const std::vector<ClipEvent>& events = clip->events();
    // No time passed means no event, except when a one-shot ends on the spot.
    if (events.empty() || (from == to && !ended)) return;
    const double length = clip->length();
    const bool loops = states[index].Loops();
    const size_t n = events.size();
    if (states[index].stateSpeed >= 0.0f) {
        const double lo = loops ? from : std::max(from, 0.0);  // a one-shot waits below 0
        const double hi = to;
        if (lo > hi) return;
        if (!loops) {
            for (size_t e = 0; e < n; ++e) {
                const double at = events[e].time;
                if (at >= lo && (at < hi || (ended && at <= hi)) && !Fire(index, e)) return;
            }
            return;
        }
        // A looping clip's time runs on, so pass k adds k lengths to each event's time. With
        // length 2, a frame from 3.5 to 4.5 covers passes 1 and 2; an event at 0.25 falls at 2.25
        // and 4.25, and only the second fires.
        const double lastPass = std::floor(hi / length);
        double pass = std::floor(lo / length);
        if (lastPass - pass >= kMaxPassesPerFrame) {
            Log::Once(ELogLevel::Warning, "passes " + clip->name(), kTag,
                      "clip \"" + clip->name() +
                          "\" passed its length more than 64 times in one frame; the "
                          "events of the earlier passes were left out");
            // Keeps the latest 64 passes: with a last pass of 100 it starts at 37.
            pass = lastPass - kMaxPassesPerFrame + 1.0;
        }
        for (; pass <= lastPass; pass += 1.0) {
            for (size_t e = 0; e < n; ++e) {
                const double at = pass * length + events[e].time;
                if (at >= lo && at < hi && !Fire(index, e)) return;
            }
        }
        return;
    }
    const double hi = loops ? from : std::min(from, length);  // above the end a clip played backwards waits
    const double lo = to;
    if (lo > hi) return;
    if (!loops) {
        // Backwards the events are met last to first. The test comes before the decrement, so the
        // unsigned index stops after 0 without being used wrapped around.
        for (size_t e = n; e-- > 0;) {
            const double at = events[e].time;
            if (at <= hi && (at > lo || (ended && at >= lo)) && !Fire(index, e)) return;
        }
        return;
    }
    // Pass numbers go below 0 once a looping clip has been played back past its start; floor keeps
    // them right there, where a cast would round towards 0.
    const double firstPass = std::floor(lo / length);
    double pass = std::floor(hi / length);
    // Keeps the 64 passes nearest to `to`: with a first pass of -100 it starts at -37 and counts
    // down.
    if (pass - firstPass >= kMaxPassesPerFrame) pass = firstPass + kMaxPassesPerFrame - 1.0;
    for (; pass >= firstPass; pass -= 1.0) {
        for (size_t e = n; e-- > 0;) {
            const double at = pass * length + events[e].time;
            if (at <= hi && at > lo && !Fire(index, e)) return;
        }
    }
}

// Calls each method bound to one event. False tells FireEvents to stop: the player is gone or
// inactive, or the state was played, stopped or moved by the call, so the rest of the old time
// span no longer applies.
bool ClipPlayer::Fire(size_t index, size_t eventIndex) {
    const Handle<ClipPlayer> self(this);
    const uint32_t mark = states[index].changes;
    // Keeps `arg` alive while methods run, even if one of them replaces the state's clip.
    const std::shared_ptr<const AnimationClip> clip = states[index].source;
    const MethodArg& arg = clip->events()[eventIndex].arg;
    const uint32_t first = states[index].bindings.eventFirst[eventIndex];
    const uint32_t last = states[index].bindings.eventFirst[eventIndex + 1];
    for (uint32_t i = first; i < last; ++i) {
        // Copied: the call may rebuild the list.
        const ClipState::EventTarget target = states[index].bindings.eventTargets[i];
        if (Component* c = target.component.Get()) target.call(*c, arg);
        // The handle is tested first, because the other tests read members. The index must be
        // checked before states[index] is read.
        if (!self || index >= states.size() || states[index].changes != mark || !IsActiveAndEnabled())
            return false;
    }
    return true;
}

// Finds the targets of each channel and event by name and stores them in the state. What cannot be
// found is reported and left out, and the rest of the clip still plays.
void ClipPlayer::Bind(ClipState& s) {
    ClipState::Bindings& b = s.bindings;
    b.transforms.clear();
    b.actives.clear();
    b.fields.clear();
    b.eventTargets.clear();
    b.eventFirst.clear();
    // Set even if parts fail below, so a missing target is not searched for again each frame; the
    // next Play that starts the clip tries again.
    b.bound = true;
    const AnimationClip& clip = *s.source;
    GameObject* self = gameObject();
    const auto report = [&](const std::string& what, std::string_view problem) {
        Log::Once(ELogLevel::Warning, "bind " + clip.name() + " " + what, kTag,
                  "clip \"" + clip.name() + "\", " + what + " on \"" + self->GetName() +
                      "\": " + std::string(problem));
    };
    const std::vector<ClipChannel>& channels = clip.channels();
    for (size_t i = 0; i < channels.size(); ++i) {
        const ClipChannel& c = channels[i];
        const int channel = static_cast<int>(i);
        Transform* t = c.path.empty() ? self->transform() : self->transform()->Find(c.path);
        if (!t) {
            report("channel \"" + c.Describe() + "\"", "no object at \"" + c.path + "\"");
            continue;
        }
        switch (c.property) {
            case EClipProperty::Unknown:
                report("channel \"" + c.Describe() + "\"", "no such property");
                break;
            case EClipProperty::Active:
                b.actives.push_back({t->gameObject(), channel});
                break;
            case EClipProperty::Field: {
                Component* owner = nullptr;
                // With several components of the same type, the first one is animated.
                for (const auto& component : t->gameObject()->GetComponents()) {
                    if (component->TypeName() != c.component) continue;
                    owner = component.get();
                    break;
                }
                if (!owner) {
                    report("channel \"" + c.Describe() + "\"", "no component \"" + c.component + "\"");
                    break;
                }
                FieldFinder finder(c.field);
                owner->DescribeFields(finder);
                if (!finder.address) {
                    report("channel \"" + c.Describe() + "\"",
                           finder.otherType ? "the field is not a float, int or bool" : "no such field");
                    break;
                }
                b.fields.push_back(
                    {owner, finder.address, static_cast<ClipState::EFieldType>(finder.type), channel});
                break;
            }
            default: {
                // Axes of one property on one object share a binding, since the transform is set
                // as a whole. If channel 0 is "localPosition.x" and channel 1 is
                // "localPosition.z", the result is {0, -1, 1, -1}.
                auto it = std::find_if(b.transforms.begin(), b.transforms.end(), [&](const auto& existing) {
                    return existing.target == t && existing.property == c.property;
                });
                if (it == b.transforms.end()) {
                    // The angles are taken now, before the clip first writes in this run, and
                    // later fill the Euler axes it leaves out.
                    b.transforms.push_back(
                        {t, c.property, {-1, -1, -1, -1}, EulerAngles(t->localRotation())});
                    it = b.transforms.end() - 1;
                }
                // If two channels name the same axis, the later one wins.
                it->channels[c.axis] = channel;
                break;
            }
        }
    }
    // Event e owns the targets from eventFirst[e] up to eventFirst[e + 1]. Three events with 2, 0
    // and 1 targets give 0, 2, 2, 3.
    b.eventFirst.push_back(0);
    for (const ClipEvent& e : clip.events()) {
        bool refused = false;
        // Each component on the player's own object that has a fitting method is called, in
        // component order.
        for (const auto& component : self->GetComponents()) {
            MethodFinder finder(e.method, e.arg.kind);
            component->DescribeMethods(finder);
            refused = refused || finder.refused;
            if (finder.found) b.eventTargets.push_back({component.get(), finder.found});
        }
        // The list has not grown since the last event's mark, so this event found no target.
        if (b.eventTargets.size() == b.eventFirst.back()) {
            char at[32];
            std::snprintf(at, sizeof at, "%g", e.time);
            report("event \"" + e.method + "\" at " + at + " s",
                   refused ? "the method takes another argument" : "no component here has this method");
        }
        // Added for events without targets as well; Fire() reads the entry after its own, so there
        // must be one more entry than events.
        b.eventFirst.push_back(static_cast<uint32_t>(b.eventTargets.size()));
    }
}

}  // namespace holdrun
