// The traversal kinds as a track file places them: built from its settings on a real track (a
// template copied as the game copies it), moving through their cycles, and with the volumes the
// runners' rays and triggers will use.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "camera/CameraSetter.h"
#include "content/TrackBuilder.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "track/JumpTrigger.h"
#include "track/ObstacleScript.h"
#include "track/TrackActions.h"
#include "track/TrackLoader.h"
#include "track/obstacles/PlaneFlightScript.h"
#include "track/obstacles/PlatformsScript.h"

using namespace holdrun;

namespace {

// Runs obstacle kinds through the real loader, builder and engine and checks what comes out. The
// tests on the fixture describe a track as a list of kind and settings pairs; TrackJson turns it
// into file text, and Play parses it, builds a template, plays a copy and returns its obstacles in
// the same order, so a test's table and the returned vector share one index. The tests then step
// time with Frames, read parts by their path, and compare places in the obstacle's own space. The
// out-of-range and track action tests stop at TrackLoader::Parse and look only at its data, errors
// and warnings.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();  // a coordinate not checked

// One straight part along +Z with a marker every 40 m, each with one obstacle.
std::string TrackJson(const std::vector<std::pair<std::string, std::string>>& obstacles) {
    // Obstacle i stands at 10 + 40 * i, so the first three are at 10, 50 and 90 m. The settings
    // text goes in unescaped and must itself be valid JSON.
    std::string markers;
    for (size_t i = 0; i < obstacles.size(); ++i) {
        if (i) markers += ",";
        markers += R"({"distance": )" + std::to_string(10 + 40 * i) + R"(, "obstacle": {"kind": ")" +
                   obstacles[i].first + "\"";
        // Empty settings leave the key out altogether, which is how a test asks for a kind's
        // defaults.
        if (!obstacles[i].second.empty()) markers += R"(, "settings": )" + obstacles[i].second;
        markers += "}}";
    }
    // The last marker is at 40n - 30 m, so 70 m of track follow it whatever the count. One
    // obstacle gives 80 m of track, with points at 0, 40 and 80.
    const float length = 40.0f * static_cast<float>(obstacles.size()) + 40.0f;
    return R"({"name": "Traversal", "finish": {"distance": 5}, "parts": [{"name": "Straight", "points": [[0, 0, 0], [0, 0, )" +
           std::to_string(length / 2) + "], [0, 0, " + std::to_string(length) + R"(]], "markers": [)" +
           markers + "]}]}";
}

class TraversalKindsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::ResetOnce();
        Log::SetMinLevel(ELogLevel::Info);  // the default; another fixture may leave it raised
        Log::SetSink([this](ELogLevel, std::string_view line) {
            // The filter looks at the ending only. Lines it lets through count as failures in the
            // tests that expect silence or exactly one line.
            if (!line.ends_with(" NOT INITIALIZED")) lines.emplace_back(line);
        });
    }
    // The sink writes into lines through this. Members are destroyed in reverse order, lines
    // before engine, so the sink has to go first or a line logged while the engine shuts down
    // would reach a dead vector.
    void TearDown() override { Log::SetSink(nullptr); }

    // Builds the track as a template and plays a copy of it, as the game does; returns the
    // obstacles in marker order.
    std::vector<GameObject*> Play(const std::vector<std::pair<std::string, std::string>>& obstacles) {
        // A file that does not parse gives an empty result. An obstacle that is not found gives a
        // null entry instead of being dropped, so the later ones keep their index.
        std::vector<std::string> errors;
        const auto data = TrackLoader::Parse("t.json", TrackJson(obstacles), errors);
        EXPECT_TRUE(data) << (errors.empty() ? "" : errors.front());
        if (!data) return {};
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list. The other checks here that print front() rely on the same.
        EXPECT_TRUE(data->warnings.empty()) << data->warnings.front();
        std::vector<GameObject*> found;
        {
            // The scope ends at the closing brace, so building, copying and looking up are
            // finished before the first tick.
            Engine::BuildScope build;
            GameObject* templates = engine.CreateGameObject("Templates");
            // An inactive parent keeps the templates beneath it out of play; what the tests
            // examine belongs to the copy.
            templates->SetActive(false);
            GameObject* finish = TrackBuilder::BuildFinish(templates->transform());
            GameObject* track = TrackBuilder::BuildTrack(*data, templates->transform(), finish);
            GameObject* copy = engine.Instantiate(*track);
            for (size_t i = 0; i < obstacles.size(); ++i) {
                // The path depends on the part name "Straight" written by TrackJson, on the
                // marker's index, and on the obstacle's object being named after its kind.
                Transform* o = copy->transform()->Find("Straight/ObstaclesParent/Marker " +
                                                       std::to_string(i) + "/" + obstacles[i].first);
                EXPECT_TRUE(o) << obstacles[i].first;
                found.push_back(o ? o->gameObject() : nullptr);
            }
        }
        // These six frames count as time played: the trap door test starts its clock at 6 * kStep,
        // so a change here must be made there too.
        Frames(6);  // the track assembles over its first four frames
        return found;
    }
    void Frames(int n) {
        // Sixty ticks make one second of game time, and the step is fixed, so results do not
        // depend on the speed of the machine.
        for (int i = 0; i < n; ++i) engine.Tick(kStep);
    }

    // Throws on a null obstacle or a wrong path. A gtest ASSERT needs a function returning void,
    // while an exception ends the test as a failure and still lets this return a reference.
    static Transform& Part(GameObject* obstacle, const std::string& path) {
        Transform* t = obstacle ? obstacle->transform()->Find(path) : nullptr;
        if (!t) throw std::runtime_error("no part " + path);
        return *t;
    }
    // The box is in world space, so callers bring its points into the obstacle's space themselves.
    // Its size can be compared directly because the track runs straight along +Z.
    static Bounds BoundsOf(GameObject* obstacle, const std::string& path) {
        return Part(obstacle, path).gameObject()->GetComponent<Collider>()->bounds();
    }

    Engine engine;
    std::vector<std::string> lines;  // but the bots' "NOT INITIALIZED": these tracks set them no handling
};

void ExpectNear(const glm::vec3& expected, const glm::vec3& actual, const std::string& what) {
    // A NaN in the expected vector skips that axis. It has to be found with isnan, since NaN
    // compares unequal even to itself. A NaN in the actual value still fails.
    for (int a = 0; a < 3; ++a)
        if (!std::isnan(expected[a])) {
            EXPECT_NEAR(expected[a], actual[a], 0.01f) << what << " axis " << a;
        }
}

// ---- built from the track file ----

struct BuildCase {
    const char* kind;
    const char* settings;  // "" for the defaults
    const char* probe;     // a collider whose place and size follow the settings
    glm::vec3 size;        // of its bounds
    glm::vec3 centre;      // of its bounds, in the obstacle's space
};

// Most rows can be worked out from their settings. Water with surfaceHeight -6 and depth 2 is
// centred at -6 - 1 = -7. A trap door 4 wide has two leaves of 2 m, each less 0.02. A ledge with
// dropHeight 5 has its 0.4 m slab centred at -5.2, so the top is at -5, and landingOffset 3 plus
// half of 10 puts it at z = 8. A narrow run of 10 with a ramp of 4 leaves 6 m of wall centred at 4
// + 3 = 7. Platforms move along z, so that coordinate is left open.
const BuildCase kBuildCases[] = {
    {"platforms", "", "Platforms/Platform 0/Deck", {5.5f, 0.6f, 4.0f}, {0.0f, -0.28f, kAny}},
    {"platforms",
     R"({"platformCount": 2, "length": 20, "platformDiff": 1.5, "time": 4, "fallDepth": 8})",
     "Platforms/Platform 1/Deck",
     {5.5f, 0.6f, 6.0f},
     {0.0f, -0.28f, kAny}},
    {"trap_door", "", "Leaf Left/Leaf", {2.48f, 0.08f, 2.98f}, {-1.25f, 0.0f, 1.5f}},
    {"trap_door",
     R"({"width": 4, "length": 2, "cycle": 4, "openSeconds": 1, "swingSeconds": 0.5, "fallDepth": 3})",
     "Leaf Right/Leaf",
     {1.98f, 0.08f, 1.98f},
     {1.0f, 0.0f, 1.0f}},
    {"water", "", "Water/Volume", {9.0f, 3.0f, 16.0f}, {0.0f, -1.1f, 8.0f}},
    {"water",
     R"({"length": 30, "width": 12, "surfaceHeight": -6, "depth": 2, "waveHeight": 0})",
     "Water/Volume",
     {12.0f, 2.0f, 30.0f},
     {0.0f, -7.0f, 15.0f}},
    {"chute", "", "Floor", {5.4f, 0.16f, 12.0f}, {0.0f, -0.06f, 6.0f}},
    {"chute",
     R"({"length": 20, "width": 4, "wallHeight": 1.5})",
     "Floor",
     {4.0f, 0.16f, 20.0f},
     {0.0f, -0.06f, 10.0f}},
    {"cushion", "", "Jump Trigger", {5.6f, 1.0f, 3.0f}, {0.0f, 0.5f, -1.5f}},
    {"cushion",
     R"({"width": 4, "height": 1.5, "depth": 2, "triggerLength": 5})",
     "Jump Trigger",
     {4.0f, 1.5f, 5.0f},
     {0.0f, 0.75f, -2.5f}},
    {"ledge", "", "Landing", {6.0f, 0.4f, 16.0f}, {0.0f, -3.2f, 9.0f}},
    {"ledge",
     R"({"dropHeight": 5, "width": 8, "landingOffset": 3, "landingLength": 10})",
     "Landing",
     {8.0f, 0.4f, 10.0f},
     {0.0f, -5.2f, 8.0f}},
    {"rope", "", "Rope 2", {0.1f, 0.1f, 12.0f}, {2.0f, 2.75f, 6.0f}},
    {"rope",
     R"({"length": 20, "height": 3, "laneSpacing": 1.5})",
     "Rope 2",
     {0.1f, 0.1f, 20.0f},
     {1.5f, 3.0f, 10.0f}},
    {"monkey_bars", "", "Bars/Bar 0", {6.0f, 0.09f, 0.09f}, {0.0f, 2.7f, 0.75f}},
    {"monkey_bars",
     R"({"length": 12, "height": 3, "barSpacing": 1, "width": 5})",
     "Bars/Bar 0",
     {5.0f, 0.09f, 0.09f},
     {0.0f, 3.0f, 1.0f}},
    {"glider_planes", "", "Planes/Plane 0/Bar", {0.8f, 0.07f, 0.07f}, {-2.0f, 1.8f, 0.0f}},
    {"glider_planes",
     R"({"height": 3, "laneSpacing": 1.5, "span": 2.5, "hoverHeight": 0})",
     "Planes/Plane 0/Bar",
     {0.8f, 0.07f, 0.07f},
     {-1.5f, 3.0f, 0.0f}},
    {"narrow_run", "", "Barrier Right/Wall", {0.3f, 0.7f, 11.0f}, {1.7f, 0.35f, 10.5f}},
    {"narrow_run",
     R"({"narrowRunTargetX": 0.8, "rampLength": 4, "length": 10, "wallHeight": 1})",
     "Barrier Right/Wall",
     {0.3f, 1.0f, 6.0f},
     {1.5f, 0.5f, 7.0f}},
};

TEST_F(TraversalKindsTest, EachKindBuildsItsModelFromTheTrackFilesSettings) {
    std::vector<std::pair<std::string, std::string>> obstacles;
    // The whole table goes on one track, so row i of kBuildCases is built[i].
    for (const BuildCase& c : kBuildCases) obstacles.emplace_back(c.kind, c.settings);
    const std::vector<GameObject*> built = Play(obstacles);
    // Stops here when Play returned nothing, before the loop indexes the table by it.
    ASSERT_EQ(built.size(), std::size(kBuildCases));
    for (size_t i = 0; i < built.size(); ++i) {
        const BuildCase& c = kBuildCases[i];
        const std::string what = std::string(c.kind) + " " + (*c.settings ? c.settings : "(defaults)");
        ASSERT_TRUE(built[i]) << what;
        const Bounds b = BoundsOf(built[i], c.probe);
        // Extents are half sizes, hence the doubling.
        ExpectNear(c.size, 2.0f * b.extents, what + " size");
        // Markers are 40 m apart, so only a centre taken into the obstacle's own space can match
        // the table.
        ExpectNear(c.centre, built[i]->transform()->InverseTransformPoint(b.center), what + " centre");
    }
    // Building these models and playing the first frames must log nothing at Info or above.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// ---- settings out of range ----

struct BadCase {
    const char* kind;
    const char* settings;
    const char* field;  // named in the problem, under the obstacle's settings
};

// Besides plain bad numbers there is a wrong type ("wide"), a misspelt key ("lenght"), which must
// be refused and not skipped, and pairs that conflict, such as a 20 m ramp on a 10 m run, where
// the problem names just one of the two.
const BadCase kBadCases[] = {
    {"platforms", R"({"platformCount": 9})", "platformCount"},
    {"platforms", R"({"platformCount": 3, "platformDiff": 2, "length": 20})", "platformDiff"},
    {"trap_door", R"({"cycle": 0})", "cycle"},
    {"trap_door", R"({"openSeconds": 2.6})", "openSeconds"},
    {"water", R"({"surfaceHeight": 9})", "surfaceHeight"},
    {"chute", R"({"width": "wide"})", "width"},
    {"cushion", R"({"height": -1})", "height"},
    {"ledge", R"({"dropHeight": 100})", "dropHeight"},
    {"rope", R"({"lenght": 10})", "lenght"},
    {"monkey_bars", R"({"length": 4, "barSpacing": 3})", "barSpacing"},
    {"glider_planes", R"({"laneSpacing": 1.5, "span": 4})", "span"},
    {"narrow_run", R"({"length": 10, "rampLength": 20})", "rampLength"},
};

TEST_F(TraversalKindsTest, SettingsOutOfRangeAreNamedWithFileAndField) {
    for (const BadCase& c : kBadCases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(TrackLoader::Parse("t.json", TrackJson({{c.kind, c.settings}}), errors)) << c.kind;
        // A cycle of 0 must give a line starting "t.json:
        // parts[0].markers[0].obstacle.settings.cycle:". Both indexes are 0 because each case has
        // a track to itself, and the closing colon stops a longer field name from matching.
        const std::string expected =
            std::string("t.json: parts[0].markers[0].obstacle.settings.") + c.field + ":";
        // Exactly one error: a bad value must not set off further complaints about the same
        // settings.
        ASSERT_EQ(errors.size(), 1u) << c.kind << " " << c.settings;
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(errors[0].rfind(expected, 0), 0u) << errors[0];
    }
}

// ---- moving ----

TEST_F(TraversalKindsTest, TrapDoorIsShutThenDropsOpenThenSwingsShut) {
    // The default cycle of 3 s: shut to 1.3 s, swinging open to 1.55 s, open to 2.75 s, swinging shut.
    GameObject* door = Play({{"trap_door", ""}})[0];
    ASSERT_TRUE(door);
    auto& script = *door->GetComponent<ObstacleScript>();
    ASSERT_TRUE(script.animation.Get());
    struct Sample {
        float time;
        bool opened, isOpening;
        float leafBottom;  // lowest point of a leaf, below the road
    };
    // The flags speak of the runner's way, not of the leaves: opened is true while the trap is
    // shut and can be crossed, and isOpening is true while the leaves swing back up. A shut leaf
    // is 0.08 thick and centred on the road, so its bottom is near -0.04; hanging, it reaches down
    // by about its own width. The sample at 4 s is 1 s into the second cycle and must equal the
    // first.
    const Sample samples[] = {{1.0f, true, false, -0.05f},
                              {2.0f, false, false, -2.4f},
                              {2.9f, false, true, kAny},
                              {4.0f, true, false, -0.05f}};
    // Play has already run six frames, 0.1 s of the cycle.
    float played = 6 * kStep;
    for (const Sample& s : samples) {
        // From 0.1 s to 1.0 s is 54 frames. Rounding matters, as the float quotient may come out
        // just below 54 and a plain cast would lose a frame.
        Frames(static_cast<int>(std::lround((s.time - played) / kStep)));
        played = s.time;
        EXPECT_EQ(script.opened, s.opened) << s.time;
        EXPECT_EQ(script.isOpening, s.isOpening) << s.time;
        EXPECT_FALSE(script.isClosing || script.closed) << "an open trap does not hold runners back";
        for (const char* leaf : {"Leaf Left/Leaf", "Leaf Right/Leaf"}) {
            const float bottom = door->transform()->InverseTransformPoint(BoundsOf(door, leaf).min()).y;
            if (!std::isnan(s.leafBottom)) {
                EXPECT_NEAR(bottom, s.leafBottom, 0.1f) << leaf << " at " << s.time;
            }
        }
    }
}

TEST_F(TraversalKindsTest, PlatformsMeetEndToEndAndNeverRunIntoEachOther) {
    // Three platforms 4 m long over 18 m: slots of 6 m, each platform travelling 2 m in its own.
    GameObject* obstacle = Play({{"platforms", ""}})[0];
    ASSERT_TRUE(obstacle);
    // The script sits on the "Platforms" child, not on the obstacle's root.
    auto& script = *obstacle->transform()->Find("Platforms")->gameObject()->GetComponent<PlatformsScript>();
    ASSERT_EQ(script.platforms.size(), 3u);
    EXPECT_FLOAT_EQ(script.platformOffset, 6.0f);
    // The travel is the slack in a slot: 6 m less the 4 m platform.
    EXPECT_FLOAT_EQ(script.platformMove, 2.0f);
    // Starts far above any real gap, so the first frame's measurement replaces it.
    float closest[4] = {1e9f, 1e9f, 1e9f, 1e9f};  // start-first, first-second, second-third, third-finish
    // 400 frames are about 6.7 s. The run has to be long enough for each of the four gaps to close
    // at least once.
    for (int frame = 0; frame < 2 * 200; ++frame) {
        Frames(1);
        // Laid out so that gap k lies between ends[2k] and ends[2k + 1]. Gap 1, for instance, runs
        // from ends[2], the far end of platform 0, to ends[3], the near end of platform 1.
        float ends[8];  // near and far end of each platform, then the finish
        ends[0] = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const Bounds b = BoundsOf(obstacle, "Platforms/Platform " + std::to_string(i) + "/Deck");
            ends[1 + 2 * i] = obstacle->transform()->InverseTransformPoint(b.min()).z;
            ends[2 + 2 * i] = obstacle->transform()->InverseTransformPoint(b.max()).z;
            // Slot i covers 6i to 6i + 6 m. A platform that stays within its own cannot meet a
            // neighbour.
            ASSERT_GE(ends[1 + 2 * i], 6.0f * static_cast<float>(i) - 0.01f)
                << "platform " << i << " left its slot";
            ASSERT_LE(ends[2 + 2 * i], 6.0f * static_cast<float>(i + 1) + 0.01f) << "platform " << i;
        }
        ends[7] = 18.0f;
        for (int gap = 0; gap < 4; ++gap) {
            const float g = ends[2 * gap + 1] - ends[2 * gap];
            ASSERT_GE(g, -0.01f) << "overlap at gap " << gap;
            closest[gap] = std::min(closest[gap], g);
        }
    }
    // Staying apart is not enough: each gap must at some moment shrink below 5 cm, or a runner
    // would have no moment to step across.
    for (int gap = 0; gap < 4; ++gap) EXPECT_LT(closest[gap], 0.05f) << "gap " << gap << " never closes";
}

TEST_F(TraversalKindsTest, EveryKindMovesWhatItShouldAndHoldsStillWhatIsStoodOnOrHeld) {
    struct Case {
        const char* kind;
        const char* moving;
        const char* still;  // what a runner stands on or holds
    };
    const Case cases[] = {{"water", "Water/Surface", ""},
                          {"cushion", "Pillow", "Jump Trigger"},
                          {"glider_planes", "Planes", ""},
                          {"chute", "Pennant 0", "Floor"},
                          {"ledge", "Pennant 1", "Landing"},
                          {"rope", "Pennant 2", "Rope 1"},
                          {"monkey_bars", "Pennant 3", "Bars/Bar 4"},
                          {"narrow_run", "Pennant 0", "Barrier Left/Wall"}};
    std::vector<std::pair<std::string, std::string>> obstacles;
    for (const Case& c : cases) obstacles.emplace_back(c.kind, "");
    const std::vector<GameObject*> built = Play(obstacles);
    auto poses = [&](bool moving) {
        std::vector<glm::mat4> out;
        for (size_t i = 0; i < built.size(); ++i) {
            const char* part = moving ? cases[i].moving : cases[i].still;
            // An empty name yields the identity matrix both times, so the "holds still" check
            // passes for kinds with no such part.
            out.push_back(*part ? Part(built[i], part).localToWorldMatrix() : glm::mat4(1.0f));
        }
        return out;
    };
    // Adds up how far the four matrix columns moved, so turning and scaling count as well as
    // shifting. The small threshold absorbs float noise.
    auto changed = [](const glm::mat4& a, const glm::mat4& b) {
        float change = 0.0f;
        for (int c = 0; c < 4; ++c) change += glm::length(a[c] - b[c]);
        return change > 1e-3f;
    };
    const std::vector<glm::mat4> moving = poses(true), still = poses(false);
    // Half a second between the two snapshots. A motion that repeated exactly in that time would
    // look like standing still.
    Frames(30);
    const std::vector<glm::mat4> movingAfter = poses(true), stillAfter = poses(false);
    for (size_t i = 0; i < built.size(); ++i) {
        EXPECT_TRUE(changed(moving[i], movingAfter[i])) << cases[i].kind << " " << cases[i].moving;
        EXPECT_FALSE(changed(still[i], stillAfter[i])) << cases[i].kind << " " << cases[i].still;
        EXPECT_TRUE(built[i]->GetComponent<ObstacleScript>()->animation.Get()) << cases[i].kind;
    }
}

TEST_F(TraversalKindsTest, ALetGoGliderPlaneFliesOffAndIsPutAway) {
    GameObject* obstacle = Play({{"glider_planes", ""}})[0];
    ASSERT_TRUE(obstacle);
    Transform& plane = Part(obstacle, "Planes/Plane 1");
    ASSERT_TRUE(plane.Find("IK_Hands_Targets/Left Hand") && plane.Find("IK_Hands_Targets/Right Hand"));
    // Taken before the plane is detached, as the point the flight is measured from.
    const glm::vec3 start = plane.position();
    plane.SetParent(nullptr);  // as a runner lets go of it
    // Switching on the path object under the plane is what starts the flight; nothing else is
    // called.
    plane.Find("Plane_Paths/Flight 1")->gameObject()->SetActive(true);
    Frames(60);
    EXPECT_GT(plane.position().y - start.y, 4.0f);
    EXPECT_GT(plane.position().z - start.z, 10.0f);
    EXPECT_TRUE(plane.gameObject()->activeSelf());
    // 190 frames in all, a little over 3 s after letting go, by which time the plane must have
    // switched itself off.
    Frames(130);
    EXPECT_FALSE(plane.gameObject()->activeSelf());
}

// ---- volumes ----

TEST_F(TraversalKindsTest, VolumesAreOnTheirLayersWithTheirTags) {
    struct Case {
        const char* kind;
        const char* part;
        int layer;
        bool trigger;
        const char* tag;
    };
    // What runners hold (ropes, bars, plane bars) is a trigger on the default layer, so rays for
    // the ground pass it by. Platform decks have a layer of their own, so a ray has to ask for
    // them by mask. Each row gets its own obstacle, which is why the cushion is built twice.
    const Case cases[] = {
        {"platforms", "Platforms/Platform 1/Deck", Layers::kPlatforms, false, "Untagged"},
        {"trap_door", "Leaf Right/Leaf", Layers::kGround, false, "Untagged"},
        {"water", "Water/Volume", Layers::kGround, false, "Untagged"},
        {"chute", "Floor", Layers::kGround, false, "Untagged"},
        {"cushion", "Pillow/Body", Layers::kGround, false, "Untagged"},
        {"cushion", "Jump Trigger", Layers::kBlade, true, "JumpTrigger"},
        {"ledge", "Landing", Layers::kGround, false, "Untagged"},
        {"rope", "Rope 0", Layers::kDefault, true, "Untagged"},
        {"monkey_bars", "Bars/Bar 3", Layers::kDefault, true, "Untagged"},
        {"glider_planes", "Planes/Plane 2/Bar", Layers::kDefault, true, "Untagged"},
        {"narrow_run", "Barrier Left/Ramp", Layers::kDefault, false, "Untagged"},
    };
    std::vector<std::pair<std::string, std::string>> obstacles;
    for (const Case& c : cases) obstacles.emplace_back(c.kind, "");
    const std::vector<GameObject*> built = Play(obstacles);
    for (size_t i = 0; i < built.size(); ++i) {
        GameObject* go = Part(built[i], cases[i].part).gameObject();
        auto* collider = go->GetComponent<Collider>();
        ASSERT_TRUE(collider) << cases[i].part;
        EXPECT_EQ(go->layer(), cases[i].layer) << cases[i].kind << " " << cases[i].part;
        EXPECT_EQ(collider->isTrigger, cases[i].trigger) << cases[i].part;
        EXPECT_EQ(go->tag(), cases[i].tag) << cases[i].part;
    }
}

TEST_F(TraversalKindsTest, TheRunnersRaysFindTheSurfacesTheyLookFor) {
    // The rays of the swim ripple, the forward fall's landing, the trap fall and the platforms.
    struct Case {
        const char* kind;
        glm::vec3 from;  // in the obstacle's space; straight down
        float length;
        uint32_t mask;
        const char* hit;  // "" for nothing
        float hitY;
    };
    const uint32_t ground = Layers::Mask({Layers::kGround});
    // The heights follow from the default sizes in kBuildCases: water is 3 m deep around -1.1, so
    // its top is at 0.4; the landing is 0.4 thick around -3.2, so its top is at -3. The short
    // landing ray starts at -2.6 and ends at -3.4, just enough to reach it. The second ledge ray
    // falls at z = -3, ahead of the landing, which begins at z = 1.
    const Case cases[] = {
        {"water", {0.0f, 5.4f, 8.0f}, 20.0f, ground, "Volume", 0.4f},
        {"ledge", {0.0f, -2.6f, 9.0f}, 0.8f, ground, "Landing", -3.0f},
        {"ledge", {0.0f, 1.0f, -3.0f}, 20.0f, ground, "", 0.0f},
        {"trap_door", {1.0f, 1.0f, 1.5f}, 2.0f, ground, "Leaf", 0.04f},
        {"chute", {0.0f, 1.0f, 6.0f}, 2.0f, ground, "Floor", 0.02f},
        {"rope", {0.0f, 5.0f, 6.0f}, 10.0f, ground, "", 0.0f},
    };
    std::vector<std::pair<std::string, std::string>> obstacles;
    for (const Case& c : cases) obstacles.emplace_back(c.kind, "");
    const std::vector<GameObject*> built = Play(obstacles);
    for (size_t i = 0; i < built.size(); ++i) {
        const Case& c = cases[i];
        Transform* o = built[i]->transform();
        RaycastHit hit;
        // Cast along the obstacle's own down direction, with triggers ignored, so only solid
        // surfaces count.
        const bool found = Physics::Raycast(o->TransformPoint(c.from), -o->up(), hit, c.length, c.mask,
                                            EQueryTriggerInteraction::Ignore);
        EXPECT_EQ(found, *c.hit != '\0') << c.kind;
        // Without a hit the result holds nothing to compare, whether or not a hit was expected.
        if (!found || !*c.hit) continue;
        EXPECT_EQ(hit.transform->gameObject()->GetName(), c.hit) << c.kind;
        EXPECT_NEAR(o->InverseTransformPoint(hit.point).y, c.hitY, 0.02f) << c.kind;
    }

    // A runner on the platforms finds the deck under it, and through the deck's parent the
    // positioner that carries it along the track.
    GameObject* platforms = Play({{"platforms", ""}})[0];
    ASSERT_TRUE(platforms);
    Transform& deck = Part(platforms, "Platforms/Platform 1/Deck");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(deck.position() + glm::vec3(0.0f, 1.0f, 0.0f), {0.0f, -1.0f, 0.0f}, hit,
                                 2.0f, Layers::Mask({Layers::kPlatforms})));
    // Compared by address, so another deck of the same name would not do.
    EXPECT_EQ(hit.transform, &deck);
    ASSERT_TRUE(hit.transform->parent()->gameObject()->GetComponent<SplinePositioner>());
}

TEST_F(TraversalKindsTest, AJumpTriggerIsOffWhileItsObstacleCharges) {
    GameObject* cushion = Play({{"cushion", ""}})[0];
    ASSERT_TRUE(cushion);
    auto* trigger = Part(cushion, "Jump Trigger").gameObject()->GetComponent<Collider>();
    auto& obstacle = *cushion->GetComponent<ObstacleScript>();
    EXPECT_TRUE(trigger->IsEnabled());
    // The trigger reacts to the flags when a frame runs, so each change needs a tick before the
    // check.
    obstacle.isCharging = true;
    Frames(1);
    EXPECT_FALSE(trigger->IsEnabled());
    // isCharging is still true here: charged outweighs it and brings the trigger back.
    obstacle.charged = true;
    Frames(1);
    EXPECT_TRUE(trigger->IsEnabled());

    {
        Engine::BuildScope build;
        // The object has no collider, which the script must report rather than fail on.
        engine.CreateGameObject("Bare")->AddComponent<JumpTrigger>();
    }
    Frames(1);
    // Exactly one line, so the cushion's own trigger above must have logged nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[JumpTrigger]"), std::string::npos);
    EXPECT_NE(lines[0].find("Trigger collider not found!"), std::string::npos);
}

// ---- track actions ----

TEST(TrackActionsTest, EveryActionNameIsAcceptedAndAnUnknownOneIsNamedAndLeftOut) {
    std::string markers;
    // The actionFloat of 0.3 is there for the near clipping plane action, which refuses values of
    // 0 or less; the other actions must accept it too.
    for (std::string_view a : TrackActions::All())
        markers += R"({"distance": 1, "actionFloat": 0.3, "action": ")" + std::string(a) + "\"},";
    // Differs from the real "Slide" only in its first letter, which shows that names are matched
    // by case. The camera gives the marker something to keep once its action is gone.
    markers += R"({"distance": 2, "action": "slide", "camera": {}})";
    const std::string json =
        R"({"name": "A", "finish": {"distance": 5}, "parts": [{"points": [[0, 0, 0], [0, 0, 50]], "markers": [)" +
        markers + "]}]}";
    std::vector<std::string> errors;
    const auto data = TrackLoader::Parse("a.json", json, errors);
    ASSERT_TRUE(data) << errors.front();
    // The unknown action comes after the known ones, so its index equals their count.
    const size_t last = TrackActions::All().size();
    // A single warning also proves that none of the known names was questioned.
    ASSERT_EQ(data->warnings.size(), 1u);
    EXPECT_EQ(data->warnings[0], "a.json: parts[0].markers[" + std::to_string(last) +
                                     "].action: unknown track action \"slide\"; the action is left out");
    EXPECT_EQ(data->parts[0].markers[last].action, "");
    EXPECT_TRUE(data->parts[0].markers[last].camera) << "the marker itself stays";
    EXPECT_EQ(data->parts[0].markers[0].action, "Slide");
}

TEST(TrackActionsTest, ANearPlaneAtOrBehindTheEyeIsRefusedByItsField) {
    // The first variant leaves actionFloat out, which must be refused just like 0 and -1. Each
    // non-empty variant brings its own trailing comma, so the JSON stays valid in all three.
    for (const char* value : {"", R"("actionFloat": 0, )", R"("actionFloat": -1, )"}) {
        const std::string json =
            std::string(R"({"name": "A", "finish": {"distance": 5}, "parts": [{"points": )") +
            R"([[0, 0, 0], [0, 0, 50]], "markers": [{"distance": 1, )" + value +
            R"("action": "Change Camera Near Clipping Plane"}]}]})";
        std::vector<std::string> errors;
        EXPECT_FALSE(TrackLoader::Parse("a.json", json, errors)) << value;
        ASSERT_EQ(errors.size(), 1u) << value;
        EXPECT_NE(errors[0].find("a.json: parts[0].markers[0].actionFloat: "), std::string::npos)
            << errors[0];
    }
}

}  // namespace
