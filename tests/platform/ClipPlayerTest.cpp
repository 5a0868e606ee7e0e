/*
 * Checks keyframe curves, the clips made of them, the player that applies clips to an object tree,
 * and the loading of clips from JSON. Most tests build a small tree with MakeSaw, tick the engine
 * a set number of frames, then compare the pivot's pose and the fields and calls recorded by
 * GateScript. Clip times are sums of binary fractions, so where an event falls on a frame's edge
 * is exact and part of what is tested. The log is shared static state: the fixture catches its
 * lines and clears the memory of what was already reported before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/DataReader.h"
#include "platform/data/Log.h"

using namespace holdrun;

namespace {

constexpr float kStep = 1.0f / 16.0f;  // exact in binary, so clip times add up exactly
// As an out tangent it makes a key stepped; as a key's value it makes the key invalid, and the
// curve leaves it out.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Stands in for an obstacle: phase flags and a ratio that clips animate, methods their events call.
struct GateScript : ComponentOf<GateScript> {
    bool isClosing = false;
    float ratio = 0.0f;
    int step = 0;
    // A vector field, which a single curve cannot drive; a clip that names it must be reported.
    glm::vec3 offset{0.0f};
    // The events received, in firing order, with Mark's argument written into the entry.
    std::vector<std::string> calls;

    // Clips find fields by these strings, not by the C++ names, so renaming one here breaks the
    // channels that use it.
    void DescribeFields(FieldVisitor& v) override {
        v.Setting("offset", offset);
        v.State("isClosing", isClosing);
        v.State("ratio", ratio);
        v.State("step", step);
    }
    // Events look methods up by these strings. Mark takes an int, so an event that passes it a
    // string must be reported and not called.
    void DescribeMethods(MethodVisitor& m) override {
        m.Method<&GateScript::Open>("Open");
        m.Method<&GateScript::Close>("Close");
        m.Method<&GateScript::Mark>("Mark");
        m.Method<&GateScript::Vanish>("Vanish");
    }
    void Open() { calls.push_back("Open"); }
    void Close() { calls.push_back("Close"); }
    void Mark(int n) { calls.push_back("Mark " + std::to_string(n)); }
    // Destroys its own object in the middle of event dispatch, so nothing of this component may be
    // touched after the call.
    void Vanish() { Engine::Get().DestroyImmediate(gameObject()); }
};

// The component the content clips are written for, under the name they give it.
struct ObstacleStandIn : ComponentOf<ObstacleStandIn> {
    bool isClosing = false, closed = false, isOpening = false;
    // Counters and not flags, so an event that fires twice in a pass shows.
    int activations = 0, deactivations = 0;

    // The content clips bind to this name; without the override their channels and events would
    // not find this component.
    std::string_view TypeName() const override { return "ObstacleScript"; }
    void DescribeFields(FieldVisitor& v) override {
        v.State("isClosing", isClosing);
        v.State("closed", closed);
        v.State("isOpening", isOpening);
    }
    void DescribeMethods(MethodVisitor& m) override {
        m.Method<&ObstacleStandIn::ActivateAction>("ActivateAction");
        m.Method<&ObstacleStandIn::DeactivateAction>("DeactivateAction");
    }
    void ActivateAction() { ++activations; }
    void DeactivateAction() { ++deactivations; }
};

// The pivot's x runs from 0 to 1 over the clip, so at length 1 it equals the time within the pass.
std::shared_ptr<AnimationClip> Slide(bool loop, float length = 1.0f) {
    auto clip = std::make_shared<AnimationClip>("Slide");
    clip->SetLooping(loop);
    clip->SetLength(length);
    clip->SetCurve("Blade/Pivot", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, length, 1.0f));
    return clip;
}

// The angle between two rotations.
float Degrees(const glm::quat& a, const glm::quat& b) {
    const glm::quat d = a * glm::inverse(b);
    // The absolute w treats q and -q as the same rotation and keeps the result within 0 to 180.
    // For rotations 90 degrees apart both arguments are about 0.707, so atan2 gives 45 degrees,
    // doubled to 90.
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

class ClipPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Some messages are logged once per run; without this reset, one already reported in an
        // earlier test would be missing here.
        Log::ResetOnce();
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // The sink holds a pointer to this fixture, so it has to go before the fixture does.
    void TearDown() override { Log::SetSink(nullptr); }

    // An obstacle-like tree: "Saw" (a gate and the player) over "Blade" over "Pivot".
    GameObject* MakeSaw(std::shared_ptr<const AnimationClip> clip, bool playAutomatically = true) {
        // The scope stays open until the return, so it covers the player being added as well as
        // its flag and clip being set afterwards.
        Engine::BuildScope build;
        GameObject* saw = engine.CreateGameObject("Saw");
        GameObject* blade = engine.CreateGameObject("Blade", saw->transform());
        engine.CreateGameObject("Pivot", blade->transform());
        saw->AddComponent<GateScript>();
        auto* player = saw->AddComponent<ClipPlayer>();
        player->playAutomatically = playAutomatically;
        player->AddClip(std::move(clip));
        return saw;
    }
    // Ticks n times. Time advances n * step, so 4 frames of the default step are 0.25 s.
    void Frames(int n, float step = kStep) {
        for (int i = 0; i < n; ++i) engine.Tick(step);
    }
    static ClipPlayer& Player(GameObject* go) { return *go->GetComponent<ClipPlayer>(); }
    static GateScript& Gate(GameObject* go) { return *go->GetComponent<GateScript>(); }
    // Dereferences the path without a check, so it may be used just while both Blade and Pivot
    // exist.
    static Transform& Pivot(GameObject* go) { return *go->transform()->Find("Blade/Pivot"); }

    Engine engine;
    std::vector<std::string> lines;
};

}  // namespace

TEST(AnimationCurveTest, EvaluatesHermiteKeysAndHoldsTheEnds) {
    const AnimationCurve linear = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    // Keys are time, value, in tangent, out tangent. Halfway, each tangent adds 0.125 * 2 = 0.25,
    // which gives the expected 0.5 between two keys of value 0.
    const AnimationCurve bump({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, -2.0f, 0.0f}});
    const AnimationCurve stepped({{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 5.0f}});
    struct Case {
        const char* what;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // The linear curve runs from 10 at time 1 to 20 at time 3, so time 2.5 gives 10 + 0.75 * 10 =
    // 17.5. Ease-in-out is 3t^2 - 2t^3, which at 0.25 is 0.1875 - 0.03125 = 0.15625. A time that
    // is not a number gives the first key's value.
    const Case cases[] = {
        {"before the first key", linear, -5.0f, 10.0f},
        {"at the first key", linear, 1.0f, 10.0f},
        {"linear between keys", linear, 2.5f, 17.5f},
        {"after the last key", linear, 99.0f, 20.0f},
        {"a time that is not a number", linear, std::nanf(""), 10.0f},
        {"ease-in-out a quarter in", AnimationCurve::EaseInOut(), 0.25f, 0.15625f},
        {"ease-in-out halfway", AnimationCurve::EaseInOut(), 0.5f, 0.5f},
        {"tangents lift a segment between equal values", bump, 0.5f, 0.5f},
        {"tangents a quarter in", bump, 0.25f, 0.375f},
        {"a stepped key holds its value", stepped, 0.99f, 1.0f},
        {"a stepped key gives way at the next key", stepped, 1.0f, 5.0f},
        {"constant", AnimationCurve::Constant(0.0f, 2.0f, 4.0f), 1.3f, 4.0f},
        {"keys given out of order are sorted", AnimationCurve({{1.0f, 3.0f}, {0.0f, 1.0f}}), -1.0f, 1.0f},
        {"of two keys at one time the later stays", AnimationCurve({{0.0f, 1.0f}, {0.0f, 2.0f}}), 0.0f, 2.0f},
        {"a key that is not finite is left out", AnimationCurve({{0.0f, kInf}, {1.0f, 6.0f}}), 0.0f, 6.0f},
        {"no keys", AnimationCurve(), 0.5f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time), c.expected) << c.what;
}

TEST_F(ClipPlayerTest, LoopingClipWrapsAndAOneShotStopsAtItsEnd) {
    struct Case {
        bool loop;
        bool playing;
        float time;
        float x;
    };
    // Twenty frames are 1.25 s. A loop's state time goes on counting to 1.25 and just the pose
    // wraps to 0.25, while a one-shot's time stops at its length.
    for (const Case c : {Case{true, true, 1.25f, 0.25f}, Case{false, false, 1.0f, 1.0f}}) {
        GameObject* saw = MakeSaw(Slide(c.loop));
        Frames(20);
        const ClipState* state = Player(saw).GetState("Slide");
        EXPECT_EQ(Player(saw).IsPlaying(), c.playing) << "loop " << c.loop;
        EXPECT_EQ(Player(saw).IsPlaying("Slide"), c.playing);
        EXPECT_FLOAT_EQ(state->time(), c.time) << "loop " << c.loop;
        EXPECT_FLOAT_EQ(Pivot(saw).localPosition().x, c.x) << "loop " << c.loop;
        engine.DestroyImmediate(saw);
    }
    GameObject* once = MakeSaw(Slide(false));
    Frames(20);
    // Four more frames after the end: the finished clip must neither move nor reset the pose.
    Frames(4);
    EXPECT_FLOAT_EQ(Pivot(once).localPosition().x, 1.0f) << "a finished clip holds its end pose";
    ASSERT_TRUE(Player(once).Play());
    Frames(1);
    EXPECT_FLOAT_EQ(Pivot(once).localPosition().x, kStep) << "playing a finished clip starts it over";
    // An unknown clip name is refused with false.
    EXPECT_FALSE(Player(once).Play("Nope"));
}

TEST_F(ClipPlayerTest, NegativeTimeIsAnEarlierPassOfALoopAndAWaitForAOneShot) {
    for (const bool loop : {true, false}) {
        auto clip = std::make_shared<AnimationClip>("Phase");
        clip->SetLooping(loop);
        clip->SetLength(1.0f);
        // The ratio starts at 0.25 and not 0, so a clip that holds its first value can be told
        // from one that has not written the field.
        clip->SetFieldCurve("", "GateScript", "ratio", AnimationCurve::Linear(0.0f, 0.25f, 1.0f, 1.25f));
        clip->AddEvent(0.0f, "Open");
        clip->AddEvent(0.875f, "Close");
        GameObject* saw = MakeSaw(clip, false);
        ClipState* state = Player(saw).GetState("Phase");
        // Set before Play(), which must start from this time and not reset it.
        state->SetTime(-0.25f);
        Player(saw).Play();
        Frames(1);  // to time -0.1875: pass -1 at 0.8125 for a loop
        // The loop shows its earlier pass, 0.25 + 0.8125 = 1.0625. The one-shot waits at its first
        // value and fires nothing until time 0.
        EXPECT_FLOAT_EQ(Gate(saw).ratio, loop ? 0.25f + 0.8125f : 0.25f) << "loop " << loop;
        EXPECT_TRUE(Gate(saw).calls.empty());
        // The loop passes -0.125, which is 0.875 of pass -1, so "Close" fires. Time lands on
        // exactly 0, but the event there waits for the next frame: a frame covers its start time
        // and not its end.
        Frames(3);  // to time 0
        EXPECT_FLOAT_EQ(state->time(), 0.0f);
        const std::vector<std::string> before =
            loop ? std::vector<std::string>{"Close"} : std::vector<std::string>{};
        EXPECT_EQ(Gate(saw).calls, before) << "loop " << loop << ": an earlier pass fires its events";
        Frames(1);
        EXPECT_FLOAT_EQ(Gate(saw).ratio, 0.25f + kStep);
        EXPECT_EQ(Gate(saw).calls.back(), "Open") << "loop " << loop << ": the event at the start fires once";
    }
}

TEST_F(ClipPlayerTest, SpeedHoldsScalesOrReversesTheClip) {
    struct Case {
        const char* what;
        bool loop;
        float startTime;
        float speed;
        int frames;
        float time;
        float x;
        bool playing;
        std::vector<std::string> calls;
    };
    // Backwards from 1.0, 20 frames would reach -0.25, so the one-shot stops at 0 after passing
    // 0.75 and then 0.125. The backward loop goes from 0.25 by 4 * 2/16 to -0.25, which is 0.75 of
    // the pass before. It has just reached "Close" there, so that event has not fired yet.
    const Case cases[] = {
        {"speed 0 holds", false, 0.25f, 0.0f, 8, 0.25f, 0.25f, true, {}},
        {"speed 2 plays twice as fast", false, 0.0f, 2.0f, 4, 0.5f, 0.5f, true, {"Open"}},
        {"backwards to the start, events in reverse",
         false,
         1.0f,
         -1.0f,
         20,
         0.0f,
         0.0f,
         false,
         {"Close", "Open"}},
        {"a looping clip played backwards wraps", true, 0.25f, -2.0f, 4, -0.25f, 0.75f, true, {"Open"}},
    };
    for (const Case& c : cases) {
        auto clip = Slide(c.loop);
        clip->AddEvent(0.125f, "Open");
        clip->AddEvent(0.75f, "Close");
        GameObject* saw = MakeSaw(clip, false);
        ClipState* state = Player(saw).GetState("Slide");
        // Time and speed are set before Play(). The reversed one-shot starts at its end, which
        // must not count as already finished.
        state->SetTime(c.startTime);
        state->SetSpeed(c.speed);
        Player(saw).Play();
        Frames(c.frames);
        EXPECT_FLOAT_EQ(state->time(), c.time) << c.what;
        EXPECT_FLOAT_EQ(Pivot(saw).localPosition().x, c.x) << c.what;
        EXPECT_EQ(state->IsPlaying(), c.playing) << c.what;
        EXPECT_EQ(Gate(saw).calls, c.calls) << c.what;
        engine.DestroyImmediate(saw);
    }
}

TEST_F(ClipPlayerTest, EventsFireOncePerPassWhenAFrameSkipsSeveral) {
    using Calls = std::vector<std::string>;
    struct Case {
        const char* what;
        bool loop;
        float length;
        float startTime;
        float speed;
        std::vector<std::pair<float, const char*>> events;
        Calls frame1, frame2;
    };
    // A frame of 0.3125 s spans two and a half passes of 0.125 s. Forwards the first frame fires
    // the events at 0, 0.0625, 0.125, 0.1875 and 0.25; the one at exactly 0.3125 opens the second
    // frame, so none is lost or doubled. The backward case follows the same rule from 0.625 down.
    const Case cases[] = {
        {"forwards over five passes",
         true,
         0.125f,
         0.0f,
         1.0f,
         {{0.0f, "Open"}, {0.0625f, "Close"}},
         {"Open", "Close", "Open", "Close", "Open"},
         {"Close", "Open", "Close", "Open", "Close"}},
        {"backwards over five passes",
         true,
         0.125f,
         0.625f,
         -1.0f,
         {{0.0f, "Open"}, {0.0625f, "Close"}},
         {"Open", "Close", "Open", "Close", "Open"},
         {"Close", "Open", "Close", "Open", "Close"}},
        {"a one-shot passes all its events in one frame, the one at its end too",
         false,
         0.25f,
         0.0f,
         1.0f,
         {{0.25f, "Close"}, {0.0f, "Open"}, {0.125f, "Mark"}},
         {"Open", "Mark 7", "Close"},
         {}},
    };
    for (const Case& c : cases) {
        auto clip = std::make_shared<AnimationClip>("Teeth");
        clip->SetLooping(c.loop);
        clip->SetLength(c.length);
        // Events are added in the order listed, which in the one-shot case is not time order; the
        // clip has to fire them by time. Mark gets the int 7, the others no argument.
        for (const auto& [time, method] : c.events)
            clip->AddEvent(
                time, method,
                std::string_view(method) == "Mark" ? MethodArg{EMethodArg::Int, 0, 7, {}} : MethodArg{});
        GameObject* saw = MakeSaw(clip, false);
        Player(saw).GetState("Teeth")->SetTime(c.startTime);
        Player(saw).GetState("Teeth")->SetSpeed(c.speed);
        Player(saw).Play();
        // The one-shot ends inside this frame, so its event at 0.25 must fire now: no later frame
        // would reach it.
        Frames(1, 0.3125f);
        EXPECT_EQ(Gate(saw).calls, c.frame1) << c.what;
        // Cleared so the next comparison sees the second frame's calls alone.
        Gate(saw).calls.clear();
        Frames(1, 0.3125f);
        EXPECT_EQ(Gate(saw).calls, c.frame2) << c.what;
        engine.DestroyImmediate(saw);
    }
}

TEST_F(ClipPlayerTest, PhaseFlagAndFieldsFollowTheClipStepped) {
    auto clip = std::make_shared<AnimationClip>("Close");
    clip->SetLooping(true);
    // The last keys are at 0.5, so their values have to hold for the remaining 0.25 s of each
    // pass.
    clip->SetLength(0.75f);
    // Smooth keys: a bool or int field must still step at the keys, not at the curve's half-way.
    clip->SetFieldCurve("", "GateScript", "isClosing",
                        AnimationCurve({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}}));
    clip->SetFieldCurve("", "GateScript", "step",
                        AnimationCurve({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 2.0f}}));
    clip->SetFieldCurve("", "GateScript", "ratio", AnimationCurve::Linear(0.0f, 0.0f, 0.75f, 1.0f));
    GameObject* saw = MakeSaw(clip);
    // A pass is 12 frames, so 24 frames cover two and show that the fields go back to their first
    // keys on the wrap.
    for (int frame = 1; frame <= 24; ++frame) {
        Frames(1);
        const float phase = std::fmod(frame * kStep, 0.75f);
        // The flag is on from the key at 0.25 up to but not including the one at 0.5: frames 4 to
        // 7 of each pass.
        EXPECT_EQ(Gate(saw).isClosing, phase >= 0.25f && phase < 0.5f) << "frame " << frame;
        EXPECT_EQ(Gate(saw).step, phase < 0.25f ? 0 : (phase < 0.5f ? 1 : 2)) << "frame " << frame;
        // The phase is exact but dividing by 0.75 is not, hence the tolerance.
        EXPECT_NEAR(Gate(saw).ratio, phase / 0.75f, 1e-6f) << "frame " << frame;
    }
}

TEST_F(ClipPlayerTest, WhatAClipCannotFindIsReportedOnceAndTheRestPlays) {
    auto clip = std::make_shared<AnimationClip>("Broken");
    clip->SetLooping(true);
    clip->SetLength(1.0f);
    // The wrong names must stay wrong, since the expected list below quotes them. Five channels
    // and two events cannot be bound; the ratio channel and the "Open" event are good and have to
    // play on.
    clip->SetFieldCurve("", "GateScript", "isClosin", AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    clip->SetFieldCurve("", "NoSuchScript", "ratio", AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    clip->SetFieldCurve("", "GateScript", "offset", AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    clip->SetCurve("Blade/Nope", "localPosition.x", AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    clip->SetCurve("Blade", "localPositon.x", AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    clip->SetFieldCurve("", "GateScript", "ratio", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip->AddEvent(0.125f, "Opne");
    clip->AddEvent(0.25f, "Mark", MethodArg{EMethodArg::String, 0.0f, 0, "seven"});
    clip->AddEvent(0.375f, "Open");
    GameObject* a = MakeSaw(clip);
    // A second player on the same clip meets the same problems, which must not be reported again.
    GameObject* b = MakeSaw(clip);
    Frames(8);
    Player(a).Stop();
    Player(a).Play();  // binds again
    Frames(8);

    const char* expected[] = {"GateScript.isClosin",        "NoSuchScript.ratio",   "GateScript.offset",
                              "Blade/Nope localPosition.x", "Blade localPositon.x", "event \"Opne\" at 0.125",
                              "event \"Mark\" at 0.25"};
    // The exact count proves that neither the second player nor the second binding added a line.
    ASSERT_EQ(lines.size(), std::size(expected)) << ::testing::PrintToString(lines);
    for (const char* what : expected) {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(what) != std::string::npos && l.find("[Clip]") != std::string::npos &&
                   l.find("\"Broken\"") != std::string::npos;
        });
        EXPECT_NE(it, lines.end()) << what << " in " << ::testing::PrintToString(lines);
    }
    // Stop() took the clip back to its start: 8 frames after the new Play() the ratio is 0.5, not
    // the 1.0 s wrap that b has reached.
    EXPECT_FLOAT_EQ(Gate(a).ratio, 0.5f);
    EXPECT_FLOAT_EQ(Gate(b).ratio, 0.0f) << "b went round once";
    EXPECT_EQ(Gate(b).calls, std::vector<std::string>{"Open"});
}

TEST_F(ClipPlayerTest, ClipFromJsonNamesEachBadFieldAndKeepsTheRest) {
    DataReader reader;
    // Each bad entry breaks one rule. 1e39 is valid JSON but beyond the float maximum of about
    // 3.4e38, so it is reported as not finite.
    ASSERT_TRUE(reader.Parse(R"({"name": "Swing", "loop": true, "length": 1,
      "channels": [
        {"path": "Blade/Pivot", "property": "localPosition.x", "tangents": "linear", "keys": [[0, 0], [1, 2]]},
        {"path": "Blade", "property": "localEulr.z", "keys": [[0, 0]]},
        {"component": "GateScript", "field": "ratio", "keys": [[0, 0], ["half", 1]]},
        {"component": "GateScript", "field": "step", "keys": [[0, 0], [0.5, 1], [0.25, 2]]},
        {"component": "GateScript", "field": "isClosing", "keys": [[0, 0], [0.5, 1e39]]},
        {"property": "localScale.y", "keys": []},
        {"property": "localScale.y", "keys": [{"time": 0, "value": 1, "outTangent": 2}, {"value": 3}]}
      ],
      "events": [{"time": 0.5, "method": "Open"}, {"time": 2, "method": "Close"},
                 {"time": 0.1, "method": "Mark", "float": 1, "int": 2}]})",
                             "clip.json"));
    const auto clip = ReadClip(reader.Root(), "fallback");
    // These are prefixes of the messages; each gives the file and the index path down to the bad
    // value.
    const char* expected[] = {
        "clip.json: channels[1].property: unknown property \"localEulr.z\"",
        "clip.json: channels[2].keys[1][0]: expected a number",
        "clip.json: channels[3].keys[2]: key time 0.25 is not after the previous key's 0.5",
        "clip.json: channels[4].keys[1][1]: a key must be a finite number",
        "clip.json: channels[5].keys: a channel needs at least one key",
        "clip.json: channels[6].keys[1].time:",
        "clip.json: events[1].time: 2 is out of range",
        "clip.json: events[2]: an event takes one argument",
    };
    const std::vector<std::string>& errors = reader.Errors();
    // The count is checked too, so an error reported twice or one too many fails the test.
    EXPECT_EQ(errors.size(), std::size(expected)) << ::testing::PrintToString(errors);
    for (const char* e : expected) {
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const std::string& line) { return line.rfind(e, 0) == 0; }))
            << e << " in " << ::testing::PrintToString(errors);
    }
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Swing");
    // Seven channels less two make 5: a channel with one bad key stays, with a report for that
    // key.
    EXPECT_EQ(clip->channels().size(), 5u) << "the unknown property and the empty channel are left out";
    // The events with a late time or two arguments are reported but still kept.
    EXPECT_EQ(clip->events().size(), 3u);

    GameObject* saw = MakeSaw(clip);
    Frames(8);
    // The pivot's x runs from 0 to 2 over 1 s, so 8 frames, or 0.5 s, bring it to 1.
    EXPECT_FLOAT_EQ(Pivot(saw).localPosition().x, 1.0f) << "the good channel plays";
    // Of the two arguments given to Mark, the int is the one it receives.
    EXPECT_EQ(Gate(saw).calls, std::vector<std::string>{"Mark 2"}) << "\"Open\" at 0.5 s is still ahead";
}

TEST_F(ClipPlayerTest, ContentClipsLoadCleanAndPlayOnTheirObstacle) {
    std::vector<std::string> problems;
    // Reads the game's real clip files, so a mistake in that folder fails here. Problems come back
    // in the list and not through the log.
    const auto clips = LoadClips(ContentLibrary::DefaultDir() / "clips", problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    ASSERT_GE(clips.size(), 2u);  // the obstacle clips, among others

    GameObject* go = nullptr;
    {
        Engine::BuildScope build;
        go = engine.CreateGameObject("Obstacle");
        engine.CreateGameObject("Pivot", go->transform());
        engine.CreateGameObject("Arm", go->transform());
        go->AddComponent<ObstacleStandIn>();
        auto* player = go->AddComponent<ClipPlayer>();
        // Adds each loaded clip, though just two are played by name below.
        for (const auto& clip : clips) player->AddClip(clip);
        player->playAutomatically = false;
    }
    ClipPlayer& player = Player(go);
    auto& obstacle = *go->GetComponent<ObstacleStandIn>();
    ASSERT_TRUE(player.Play("BladeSpin"));
    Frames(4);
    // Four frames are 0.25 s, by which time the content clip must have turned the pivot by 90
    // degrees.
    EXPECT_NEAR(Degrees(go->transform()->Find("Pivot")->localRotation(), Euler(0.0f, 0.0f, 90.0f)), 0.0f,
                0.01f);
    ASSERT_TRUE(player.Play("HammerSwing"));
    bool sawClosing = false, sawClosed = false, sawOpening = false;
    // The flags need not be on at the same time or at the end of the pass, so each frame is looked
    // at and whatever was seen is kept.
    for (int i = 0; i < 32; ++i) {  // one 2 s pass
        Frames(1);
        sawClosing = sawClosing || obstacle.isClosing;
        sawClosed = sawClosed || obstacle.closed;
        sawOpening = sawOpening || obstacle.isOpening;
    }
    EXPECT_TRUE(sawClosing && sawClosed && sawOpening);
    // One pass must fire each event exactly once.
    EXPECT_EQ(obstacle.activations, 1);
    EXPECT_EQ(obstacle.deactivations, 1);
    // An empty log means the two played clips found each of their targets in this tree.
    EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);

    // A missing file gives null and one log line, not a crash.
    EXPECT_EQ(LoadClip("no/such/clip.json"), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[Clip] ", 0), 0u) << lines[0];
}

TEST_F(ClipPlayerTest, AFolderWhereAClipFileBelongsIsAProblemNotACrash) {
    const auto dir = std::filesystem::temp_directory_path() / "holdrun_clip_folder_test";
    // An assertion that fails below returns before the clean-up at the end, so a folder left by an
    // earlier run is removed first.
    std::filesystem::remove_all(dir);
    // A directory named like a clip file, which a search by extension would pick up.
    std::filesystem::create_directories(dir / "spin.json");
    std::vector<std::string> problems;
    // The folder has to be reported by name and skipped, leaving no clips.
    EXPECT_TRUE(LoadClips(dir, problems).empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("spin.json"), std::string::npos) << problems[0];
    std::filesystem::remove_all(dir);
}

TEST_F(ClipPlayerTest, AEulerChannelKeepsTheAxesItLeavesOut) {
    auto clip = std::make_shared<AnimationClip>("Turn");
    clip->SetLength(1.0f);
    clip->SetCurve("Blade/Pivot", "localEuler.z", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 80.0f));
    GameObject* saw = MakeSaw(clip);
    // The starting pose has all three angles set, so an axis that the clip resets to 0 would show.
    Pivot(saw).SetLocalRotation(Euler(30.0f, 45.0f, 10.0f));
    Frames(8);
    // At 0.5 s the channel gives z = 0.5 * 80 = 40 in place of 10, while x and y keep 30 and 45.
    EXPECT_NEAR(Degrees(Pivot(saw).localRotation(), Euler(30.0f, 45.0f, 40.0f)), 0.0f, 0.01f);
}

TEST_F(ClipPlayerTest, ACopiedPlayerDrivesItsCopy) {
    auto clip = std::make_shared<AnimationClip>("Spin");
    clip->SetLooping(true);
    clip->SetLength(1.0f);
    clip->SetCurve("Blade/Pivot", "localEuler.z", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 360.0f));
    clip->SetFieldCurve("", "GateScript", "ratio", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip->AddEvent(0.5f, "Open");
    GameObject* original = MakeSaw(clip);
    Frames(4);
    // Copied in the middle of a pass: the copy must carry over the clip time but find its targets
    // in its own tree.
    GameObject* copy = engine.Instantiate(*original);
    Player(original).Stop();
    Frames(5);  // the copy goes on from 0.25 s, past the event at 0.5 s
    // 0.25 s plus 5 frames is 0.5625 s, and 0.5625 * 360 = 202.5 degrees.
    EXPECT_NEAR(Degrees(Pivot(copy).localRotation(), Euler(0.0f, 0.0f, 202.5f)), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(Gate(copy).ratio, 0.5625f);
    EXPECT_EQ(Gate(copy).calls, std::vector<std::string>{"Open"});
    // Stop() leaves the pose where it was at 0.25 s, and the copy must not have turned the
    // original's pivot.
    EXPECT_NEAR(Degrees(Pivot(original).localRotation(), Euler(0.0f, 0.0f, 90.0f)), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(Gate(original).ratio, 0.25f);
    EXPECT_TRUE(Gate(original).calls.empty());

    engine.DestroyImmediate(original);
    Frames(4);
    // Four more frames bring the copy to 0.8125 s, with the original gone, so it must not lean on
    // the original's objects.
    EXPECT_FLOAT_EQ(Gate(copy).ratio, 0.8125f);
}

TEST_F(ClipPlayerTest, TargetsThatGoAwayMidClipAreSkipped) {
    auto clip = std::make_shared<AnimationClip>("Gone");
    clip->SetLooping(true);
    clip->SetLength(1.0f);
    clip->SetCurve("Blade/Pivot", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip->SetFieldCurve("", "GateScript", "ratio", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip->SetCurve("Blade", "active", AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    clip->AddEvent(0.5f, "Open");
    clip->AddEvent(0.75f, "Vanish");
    // Shares its time with "Vanish" and was added after it, so it comes second.
    clip->AddEvent(0.75f, "Close");
    GameObject* saw = MakeSaw(clip);
    Frames(2);
    // Takes Pivot away with its parent, so both transform channels lose their targets after the
    // clip has bound them.
    engine.DestroyImmediate(saw->transform()->Find("Blade")->gameObject());
    // Removes the script that the ratio channel and the events need, while the object and its
    // player live on.
    engine.Destroy(&Gate(saw));
    Frames(10);  // past the event at 0.5 s, whose target is gone
    EXPECT_TRUE(Player(saw).IsPlaying());

    GameObject* other = MakeSaw(clip);
    const Handle<GameObject> handle(other);
    // Twelve frames reach 0.75 s exactly, and an event on a frame's end waits for the next one, so
    // the thirteenth is needed to fire it.
    Frames(13);  // "Vanish" destroys the object at once; "Close" after it must not run
    // The handle reads false once its object is destroyed, so it can be tested where the raw
    // pointer could not.
    EXPECT_FALSE(handle);
}
