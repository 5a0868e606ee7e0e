/*
 * Runs the crusher obstacles the way a level would: the fixture writes a small track as JSON,
 * loads it, builds it and finds the obstacle in it, and the tests then step the engine in fixed
 * frames. One table of moving parts drives the tests that loop over the kinds; others check
 * volumes, settings, error texts and animated values. Each round destroys the root of its track,
 * so the next obstacle starts without the last one in the same place. The tests at the end use
 * helper components directly, without a track.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/TrackBuilder.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "track/ObstacleScript.h"
#include "track/TrackLoader.h"
#include "track/obstacles/AnimationScript.h"
#include "track/obstacles/HourGlassScript.h"
#include "track/obstacles/HummerScript.h"
#include "track/obstacles/MotionHelpers.h"
#include "track/obstacles/ObstacleKind.h"
#include "track/obstacles/RakerScript.h"

using namespace holdrun;

namespace {

constexpr float kStep = 0.02f;  // one frame is one physics step
// Written into the track text and expected back in the rake's forwardOffset, so the two can't
// drift apart.
constexpr float kMarkerDistance = 10.0f;

// A runner's body standing still somewhere in the obstacle, noting the volumes it meets.
struct BodyProbe : ComponentOf<BodyProbe> {
    Handle<Transform> anchor;
    // Measured in the anchor's own space, so the body keeps its place in the obstacle wherever the
    // track puts it.
    glm::vec3 offset{0.0f};
    std::set<std::string> met;  // "<object> <layer> <tag>"

    void DescribeFields(FieldVisitor& v) override { v.Reference("anchor", anchor); }
    void FixedUpdate() override {
        // The position is set again on each physics step; if the anchor is gone, the body stays
        // where it was.
        if (Transform* a = anchor.Get()) transform()->SetPosition(a->TransformPoint(offset));
    }
    void OnTriggerEnter(Collider& other) override {
        const GameObject* go = other.gameObject();
        // Being a set, it keeps one entry however often the same volume comes back. The layer is
        // written as its number, which is what the test searches for.
        met.insert(go->GetName() + " " + std::to_string(go->layer()) + " " + go->tag());
    }
};

// GoogleTest makes a new fixture for each test, so the engine and the captured lines start empty.
// The log sink is static and outlives the fixture unless it is removed.
class CrusherKindsTest : public ::testing::Test {
  public:
    void SetUp() override {
        Log::ResetOnce();
        // The sink holds this fixture's address, so it must not stay set after the test.
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // Has to happen before the members are destroyed: `lines` goes before `engine`, and anything
    // logged while the engine shuts down would otherwise be written to a dead vector.
    void TearDown() override { Log::SetSink(nullptr); }

    // A straight 60 m part along z with a single marker, and the finish at 50. `settings` is
    // pasted in unquoted, so it must itself be a valid JSON value.
    static std::string TrackText(const std::string& kind, const std::string& settings) {
        return R"({"name": "Crushers", "parts": [{"points": [[0, 0, 0], [0, 0, 60]], "markers": [{"distance": )" +
               std::to_string(kMarkerDistance) + R"(, "obstacle": {"kind": ")" + kind + R"(", "settings": )" +
               settings + "}}]}], \"finish\": {\"distance\": 50}}";
    }
    // The problems the loader finds in a track holding one obstacle of `kind` with `settings`.
    static std::vector<std::string> Problems(const std::string& kind, const std::string& settings) {
        std::vector<std::string> errors;
        // The parsed track is dropped, as the caller wants the errors alone.
        TrackLoader::Parse("crushers.json", TrackText(kind, settings), errors);
        return errors;
    }
    // Builds a track with one obstacle of `kind` as a level would, and returns the obstacle.
    GameObject* Build(const std::string& kind, const std::string& settings = "{}", size_t problems = 0) {
        std::vector<std::string> errors;
        const auto data = TrackLoader::Parse("crushers.json", TrackText(kind, settings), errors);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function
        // returning void. Failure is passed on as a null pointer, which callers check where they
        // need to.
        EXPECT_EQ(errors.size(), problems);
        if (!data) return nullptr;
        Engine::BuildScope build;
        GameObject* track = TrackBuilder::BuildTrack(*data, nullptr, nullptr);
        // The loader's one part and one marker are both number 0, and the obstacle's object is
        // named after its kind. The pointer returned lies deep in the track, which is why tests
        // destroy its root().
        Transform* obstacle = track->transform()->Find("Part 0/ObstaclesParent/Marker 0/" + kind);
        EXPECT_NE(obstacle, nullptr) << kind;
        return obstacle ? obstacle->gameObject() : nullptr;
    }
    BodyProbe* Probe(GameObject* obstacle, const glm::vec3& offset) {
        Engine::BuildScope build;
        GameObject* body = engine.CreateGameObject("Body");
        body->SetTag("Cucumber");
        body->SetLayer(Layers::RunnerBody(1));
        body->AddComponent<CapsuleCollider>()->center = {0.0f, 0.0f, 0.0f};
        body->GetComponent<CapsuleCollider>()->radius = 0.3f;
        body->GetComponent<CapsuleCollider>()->height = 1.8f;
        // Kinematic, so neither gravity nor contact carries it off; it moves when FixedUpdate
        // places it.
        body->AddComponent<Rigidbody>()->isKinematic = true;
        auto* probe = body->AddComponent<BodyProbe>();
        probe->anchor = obstacle->transform();
        probe->offset = offset;
        return probe;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kStep);
    }
    // Rounds up so that the whole time is covered: 0.05 s takes 3 frames, not 2.
    static int FramesOf(float seconds) { return static_cast<int>(std::ceil(seconds / kStep)); }

    Engine engine;
    // Log lines since the start of the test or the last clear().
    std::vector<std::string> lines;
};

// What of a kind moves through its cycle, seen from the obstacle.
struct MovingPart {
    // Used as the kind in the track file and, in Build, as the name to look up.
    const char* kind;
    const char* part;    // path under the obstacle
    float cycleSeconds;  // the default
    float leastTravel;   // metres (or radians for a turn) the part must cover over a cycle
    bool closes;         // has closing, closed and opening phases
    glm::vec3 bodyAt;    // where a body standing in the obstacle meets it, from the obstacle
};

// Each row must match its kind's default settings, as the tests build these without any. "stretch"
// is the exception among them: it has no closing phases, and its least travel of 0 means no
// movement is demanded of its part.
const MovingPart kMovingParts[] = {
    {"hammer", "Pivot/Head", 3.0f, 4.0f, true, {0, 0.9f, 0}},
    {"smasher", "Smasher Head", 2.6f, 2.0f, true, {0, 0.9f, 0}},
    {"blender", "Cap", 4.0f, 3.0f, true, {0, 0.9f, 0}},
    {"vise", "Jaw", 3.2f, 2.5f, true, {0, 0.9f, 0}},
    {"stretch", "Goo", 1.6f, 0.0f, false, {0, 0.9f, 3}},
    {"vacuum_tube", "Nozzle", 4.0f, 3.0f, true, {0, 0.9f, 0}},
    {"spinner_grinder", "Drums", 3.0f, 1.0f, true, {0, 0.9f, 0}},
    {"tarn_grinder", "Carriage/Wheel", 3.6f, 2.5f, true, {0, 0.9f, 0}},
    {"vertical_grinder", "Blade Carriage", 3.0f, 4.0f, true, {0, 0.9f, 0}},
    {"rake", "Rake Head/Lift", 5.0f, 6.0f, true, {0, 0.9f, 2}},
};

}  // namespace

// Looks up the registry by the very names that the rest of these tests put into track files.
TEST_F(CrusherKindsTest, EveryCrusherIsAKindTrackFilesCanName) {
    for (const MovingPart& m : kMovingParts) {
        const ObstacleKind* kind = ObstacleKinds::Find(m.kind);
        ASSERT_NE(kind, nullptr) << m.kind;
        EXPECT_EQ(kind->Name(), m.kind);
    }
}

TEST_F(CrusherKindsTest, EveryCrusherGoesThroughItsPhasesAndItsPartMoves) {
    for (const MovingPart& m : kMovingParts) {
        SCOPED_TRACE(m.kind);
        GameObject* obstacle = Build(m.kind);
        ASSERT_NE(obstacle, nullptr);
        auto* script = obstacle->GetComponent<ObstacleScript>();
        ASSERT_TRUE(script->animation);
        // Guards the table: the other loops work out how many frames to run from cycleSeconds.
        EXPECT_FLOAT_EQ(script->animation.Get()->DefaultState()->length(), m.cycleSeconds);
        Transform* part = obstacle->transform()->Find(m.part);
        ASSERT_NE(part, nullptr);

        std::set<std::string> phases;
        bool wasOverlapping = false;
        // Start beyond any real position, so the first sample replaces both.
        glm::vec3 lowest(1e9f), highest(-1e9f);
        // Two full cycles, so the step from the end of one into the next is covered as well.
        for (int f = 0; f < FramesOf(2.0f * m.cycleSeconds); ++f) {
            Frames(1);
            // Taken in the obstacle's space, which leaves its place on the track out of the
            // measurement.
            const glm::vec3 p = obstacle->transform()->InverseTransformPoint(part->position());
            lowest = glm::min(lowest, p);
            highest = glm::max(highest, p);
            if (script->opened) phases.insert("opened");
            if (script->isClosing) phases.insert("isClosing");
            if (script->closed) phases.insert("closed");
            if (script->isOpening) phases.insert("isOpening");
            // An event fires on the frame after its time is reached, so `closed` set by events may
            // overlap the next phase for that one frame.
            const int set = script->opened + script->isClosing + script->closed + script->isOpening;
            // `closed` is forgiven for one frame. With closed and isOpening both set the sum is 2,
            // less 1 passes; on the next frame wasOverlapping is true, nothing is taken off, and 2
            // fails.
            EXPECT_LE(set - (script->closed && !wasOverlapping), 1) << "one phase at a time, at frame " << f;
            wasOverlapping = set > 1;
        }
        // The whole set is compared, so a phase that should not occur fails just like one that is
        // missing.
        const std::set<std::string> expected =
            m.closes ? std::set<std::string>{"closed", "isClosing", "isOpening", "opened"}
                     : std::set<std::string>{"opened"};
        EXPECT_EQ(phases, expected);
        // The diagonal of the box around the path: 3 m across and 4 m down count as 5.
        EXPECT_GE(glm::length(highest - lowest), m.leastTravel);
        engine.DestroyImmediate(obstacle->transform()->root()->gameObject());
    }
}

TEST_F(CrusherKindsTest, ABodyStandingInACrusherMeetsItsVolumes) {
    for (const MovingPart& m : kMovingParts) {
        SCOPED_TRACE(m.kind);
        GameObject* obstacle = Build(m.kind);
        ASSERT_NE(obstacle, nullptr);
        BodyProbe* body = Probe(obstacle, m.bodyAt);
        // Three cycles give the moving volumes several chances to reach the body.
        Frames(FramesOf(3.0f * m.cycleSeconds));
        bool blocked = false;
        // The entry reads name, layer, tag. The leading space makes the layer match as a whole
        // number, so 8 would not be found in 18. One matching volume is enough.
        for (const std::string& met : body->met)
            blocked |= met.find(" " + std::to_string(Layers::kBlade) + " Revive Block") != std::string::npos;
        EXPECT_TRUE(blocked) << "met " << body->met.size() << " volumes";
        engine.DestroyImmediate(body->gameObject());
        engine.DestroyImmediate(obstacle->transform()->root()->gameObject());
    }
}

// No frame is run here, so the values are those the obstacle has straight after building, before
// its animation has touched anything.
TEST_F(CrusherKindsTest, VolumesAreOnTheirLayersWithTheirTags) {
    struct Volume {
        const char* kind;
        // An empty path stands for the obstacle's own object.
        const char* path;
        int layer;
        const char* tag;
        bool trigger;
        // The object's own active flag, whatever its parents are. The cutters marked false start
        // hidden.
        bool shown;
    };
    const Volume volumes[] = {
        {"hammer", "Pivot/Head", Layers::kBlade, "Revive Block", true, true},
        {"smasher", "Smasher Head", Layers::kBlade, "Revive Block", true, true},
        {"blender", "", Layers::kBlade, "Untagged", true, true},
        {"blender", "Cap/Lid Volume", Layers::kBlade, "Revive Block", true, true},
        {"blender", "Cap/Rotor/Rotor Blade Volume", Layers::kBlade, "Untagged", true, true},
        {"vise", "Jaw/Jaw Volume", Layers::kBlade, "Revive Block", true, true},
        {"stretch", "Goo Ground", Layers::kGround, "Untagged", false, true},
        {"stretch", "Goo Volume", Layers::kBlade, "Revive Block", true, true},
        {"vacuum_tube", "Nozzle/Suck/Suck Volume", Layers::kBlade, "Revive Block", true, true},
        {"spinner_grinder", "Drums/Drums Volume", Layers::kBlade, "Revive Block", true, true},
        {"spinner_grinder", "Grinder Cutters/Grinder Cutter 0", Layers::kBlade, "Untagged", true, false},
        {"spinner_grinder", "Grinder Cutters/Grinder Cutter 2", Layers::kBlade, "Untagged", true, false},
        {"tarn_grinder", "Carriage/Wheel/Wheel Volume", Layers::kBlade, "Revive Block", true, true},
        {"tarn_grinder", "Tarn Pivots/Tarn Pivot 1/Tarn Cutter 1", Layers::kBlade, "Untagged", true, false},
        {"vertical_grinder", "Blade Carriage/Grinder Blade Volume", Layers::kBlade, "Untagged", true, true},
        {"vertical_grinder", "Blade Carriage/Grinder Volume", Layers::kBlade, "Revive Block", true, true},
        {"rake", "Rake Head/Lift/Rake Volume", Layers::kBlade, "Revive Block", true, true},
    };
    for (const Volume& v : volumes) {
        SCOPED_TRACE(std::string(v.kind) + " " + v.path);
        GameObject* obstacle = Build(v.kind);
        ASSERT_NE(obstacle, nullptr);
        // Tests the first character, so an empty path skips Find and takes the obstacle itself.
        Transform* t = *v.path ? obstacle->transform()->Find(v.path) : obstacle->transform();
        ASSERT_NE(t, nullptr);
        const GameObject* go = t->gameObject();
        std::vector<Collider*> colliders;
        // Hidden objects are searched as well, or the rows with `shown` false would find no
        // collider.
        go->GetComponentsInChildren(colliders, true);
        ASSERT_FALSE(colliders.empty());
        // The volume must sit on the named object; a collider found on a child would not do.
        EXPECT_EQ(colliders.front()->gameObject(), go);
        EXPECT_EQ(colliders.front()->isTrigger, v.trigger);
        EXPECT_EQ(go->layer(), v.layer);
        EXPECT_EQ(go->tag(), v.tag);
        EXPECT_EQ(go->activeSelf(), v.shown);
        engine.DestroyImmediate(obstacle->transform()->root()->gameObject());
    }
}

TEST_F(CrusherKindsTest, TrackSettingsShapeTheBuiltCrusher) {
    struct Case {
        const char* kind;
        const char* settings;
        // Also receives the fixture, because some values can be read only after frames have run.
        std::function<void(GameObject&, CrusherKindsTest&)> check;
    };
    const Case cases[] = {
        {"hammer", R"({"reach": 5.5, "cycleSeconds": 4})",
         [](GameObject& o, CrusherKindsTest&) {
             EXPECT_FLOAT_EQ(o.transform()->Find("Pivot")->localPosition().z, 5.5f);
             EXPECT_FLOAT_EQ(o.GetComponent<ObstacleScript>()->animation.Get()->DefaultState()->length(),
                             4.0f);
         }},
        {"vacuum_tube", R"({"bones": 11, "boneLength": 0.5})",
         [](GameObject& o, CrusherKindsTest&) {
             EXPECT_EQ(o.transform()->Find("Hose")->childCount(), 11);
             EXPECT_FLOAT_EQ(o.transform()->Find("Hose")->localPosition().z, 5.0f);
         }},
        {"stretch", R"({"length": 20})",
         [](GameObject& o, CrusherKindsTest&) {
             EXPECT_FLOAT_EQ(
                 o.transform()->Find("Goo Ground")->gameObject()->GetComponent<BoxCollider>()->size.z, 20.0f);
         }},
        {"rake", R"({"strokeLength": 12, "forwardOffset": 1.5, "distanceDrag": 3, "reviveTime": 5})",
         [](GameObject& o, CrusherKindsTest& t) {
             auto* raker = o.GetComponentInChildren<RakerScript>();
             EXPECT_EQ(o.GetComponent<ObstacleScript>()->rakerScript.Get(), raker);
             // The setting is added to the marker's distance along the track: 10 + 1.5 = 11.5.
             EXPECT_FLOAT_EQ(raker->forwardOffset, kMarkerDistance + 1.5f);
             EXPECT_FLOAT_EQ(raker->distanceDrag, 3.0f);
             EXPECT_FLOAT_EQ(raker->reviveTime, 5.0f);
             // The stroke's length is read after a frame has run, not straight after building.
             t.Frames(1);
             EXPECT_NEAR(raker->overallDistance, 12.0f, 1e-3f);
         }},
        {"tarn_grinder", R"({"wheelRadius": 2, "rollSpeed": 6})",
         [](GameObject& o, CrusherKindsTest&) {
             auto* roll = o.transform()->Find("Carriage")->gameObject()->GetComponent<AnimationScript>();
             EXPECT_FLOAT_EQ(roll->maxSpeed, 6.0f);
             EXPECT_FLOAT_EQ(o.transform()->Find("Carriage/Wheel")->localPosition().y, 2.0f);
         }},
        {"spinner_grinder", R"({"spinSpeed": 30})",
         [](GameObject& o, CrusherKindsTest&) {
             auto* spin = o.transform()->Find("Drums/Drum Back")->gameObject()->GetComponent<RotateLoop>();
             // The sign is dropped, so the check is on the speed and not on which way this drum
             // turns.
             EXPECT_FLOAT_EQ(std::abs(spin->m_Rotation.x), 30.0f);
         }},
        {"vertical_grinder", R"({"bladeRadius": 2})",
         [](GameObject& o, CrusherKindsTest&) {
             EXPECT_EQ(o.GetComponent<ObstacleScript>()->CuttingType, EObstacleCuttingType::Vertical);
             auto* box = o.transform()
                             ->Find("Blade Carriage/Grinder Blade Volume")
                             ->gameObject()
                             ->GetComponent<BoxCollider>();
             // The box spans the blade's diameter, twice the radius of 2.
             EXPECT_FLOAT_EQ(box->size.x, 4.0f);
         }},
        {"blender", R"({"radius": 3.5, "closedSeconds": 2})",
         [](GameObject& o, CrusherKindsTest&) {
             // Twice the radius of 3.5, on a collider that belongs to the obstacle's own object.
             EXPECT_FLOAT_EQ(o.GetComponent<BoxCollider>()->size.x, 7.0f);
         }},
        {"smasher", R"({"height": 7})",
         [](GameObject& o, CrusherKindsTest&) {
             EXPECT_FLOAT_EQ(o.transform()->Find("Gantry/Beam")->localPosition().y, 7.0f);
         }},
        {"vise", R"({"squeezeHeight": 1.2})",
         [](GameObject& o, CrusherKindsTest& t) {
             // Follows the jaw through one default cycle of 3.2 s and keeps its lowest point.
             // Positions are seen once a frame, so the tolerance leaves room for the true lowest
             // point falling between two frames.
             float lowest = 1e9f;
             for (int f = 0; f < FramesOf(3.2f); ++f) {
                 t.Frames(1);
                 lowest = std::min(lowest, o.transform()->Find("Jaw")->localPosition().y);
             }
             EXPECT_NEAR(lowest, 1.2f, 0.02f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Build expects no problems by default, so these settings must also load without an error.
        GameObject* obstacle = Build(c.kind, c.settings);
        ASSERT_NE(obstacle, nullptr);
        c.check(*obstacle, *this);
        engine.DestroyImmediate(obstacle->transform()->root()->gameObject());
    }
}

TEST_F(CrusherKindsTest, SettingsOutOfRangeAreNamedWithFileAndField) {
    struct Case {
        const char* kind;
        const char* settings;
        const char* problem;  // after "crushers.json: parts[0].markers[0].obstacle.settings."
    };
    // Each row breaks one rule. In the vise row the single values are not the trouble but their
    // sum: closing and closed already use up the 2 s, leaving nothing for opening or the 0.3 s
    // margin, and the error is put on cycleSeconds.
    const Case cases[] = {
        {"hammer", R"({"reach": 50})", "reach: "},
        {"vacuum_tube", R"({"bones": 1})", "bones: "},
        {"stretch", R"({"length": "long"})", "length: expected a number"},
        {"rake", R"({"reviveTime": -1})", "reviveTime: "},
        {"spinner_grinder", R"({"spinSpeed": 100})", "spinSpeed: "},
        {"vise", R"({"cycleSeconds": 2, "closingSeconds": 1, "closedSeconds": 1})",
         "cycleSeconds: must be at least 0.3 s longer than closingSeconds + closedSeconds + openingSeconds"},
        {"blender", R"({"radius": 3, "lid": 2})", "lid: "},
        {"tarn_grinder", R"({"openingSeconds": 0})", "openingSeconds: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<std::string> problems = Problems(c.kind, c.settings);
        // Exactly one, so a good field beside the bad one, like the blender's radius, must not be
        // reported.
        ASSERT_EQ(problems.size(), 1u);
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the file, the path and the field. What follows is left free.
        EXPECT_EQ(problems[0].rfind(
                      std::string("crushers.json: parts[0].markers[0].obstacle.settings.") + c.problem, 0),
                  0u)
            << problems[0];
    }
}

TEST_F(CrusherKindsTest, TheirOwnAnimatedValuesFollowTheCycle) {
    {
        SCOPED_TRACE("hammer works only while it falls and lies");
        GameObject* hammer = Build("hammer");
        auto* head = hammer->transform()->Find("Pivot/Head")->gameObject()->GetComponent<HummerScript>();
        auto* script = hammer->GetComponent<ObstacleScript>();
        bool workedOpen = false, workedClosed = false;
        // One default cycle of 3 s.
        for (int f = 0; f < FramesOf(3.0f); ++f) {
            Frames(1);
            workedOpen |= head->isWorking && script->opened;
            workedClosed |= head->isWorking && script->closed;
            if (script->closed) {
                // Lying down, the head rests on the road at the marker.
                const glm::vec3 at =
                    hammer->transform()->InverseTransformPoint(head->transform()->position());
                EXPECT_NEAR(at.y, 0.8f, 0.05f);
                EXPECT_NEAR(at.z, 0.0f, 0.05f);
            }
        }
        // Working while open is the failure looked for here; that the head works at all is shown
        // by the next check.
        EXPECT_FALSE(workedOpen);
        EXPECT_TRUE(workedClosed);
        EXPECT_TRUE(head->hummerCollider);
        engine.DestroyImmediate(hammer->transform()->root()->gameObject());
    }
    {
        SCOPED_TRACE("vise squeezes up to 1 and lets go at exactly 0");
        GameObject* vise = Build("vise");
        auto* script = vise->GetComponent<ObstacleScript>();
        float most = 0.0f;
        bool returned = false;
        // One and a half cycles, enough to take in a full squeeze and the release after it.
        for (int f = 0; f < FramesOf(1.5f * 3.2f); ++f) {
            Frames(1);
            most = std::max(most, script->squeezeRatio);
            // A zero counts only once the squeeze has passed 0.99, so one from before it proves
            // nothing. The comparison is exact on purpose: the ratio has to land on 0, not merely
            // near it.
            returned |= most > 0.99f && script->squeezeRatio == 0.0f;
        }
        EXPECT_GT(most, 0.99f);
        EXPECT_TRUE(returned);
        engine.DestroyImmediate(vise->transform()->root()->gameObject());
    }
    {
        SCOPED_TRACE("the rake's stroke is measured while its clip has it working");
        GameObject* rake = Build("rake");
        auto* raker = rake->GetComponentInChildren<RakerScript>();
        float farthest = 0.0f;
        bool worked = false, workedOpen = false;
        // One default cycle of 5 s. By its end the rake must have stopped working, which is
        // checked after the loop.
        for (int f = 0; f < FramesOf(5.0f); ++f) {
            Frames(1);
            worked |= raker->isWorking;
            workedOpen |= raker->isWorking && rake->GetComponent<ObstacleScript>()->opened;
            // The largest value is kept because the distance may fall back before the cycle is
            // over.
            farthest = std::max(farthest, raker->thisDistance);
        }
        EXPECT_TRUE(worked);
        EXPECT_FALSE(workedOpen);
        EXPECT_FALSE(raker->isWorking);
        EXPECT_NEAR(farthest, 8.0f, 0.05f);
        engine.DestroyImmediate(rake->transform()->root()->gameObject());
    }
}

TEST_F(CrusherKindsTest, ACopiedCrusherMovesOnItsOwn) {
    for (const MovingPart& m : kMovingParts) {
        SCOPED_TRACE(m.kind);
        GameObject* obstacle = Build(m.kind);
        ASSERT_NE(obstacle, nullptr);
        // Lets the original get going, so the copy is made from an obstacle already in motion.
        Frames(3);
        // Drops what was logged while building, so the check below sees the lines from Instantiate
        // alone.
        lines.clear();
        // Copied while the original is still active; hiding the original first would mean copying
        // a hidden object.
        GameObject* copy = engine.Instantiate(*obstacle);
        for (const std::string& l : lines) EXPECT_EQ(l.find("[Engine]"), std::string::npos) << l;
        // Hide the original: the copy's part must still move, driven by the copy's own components.
        obstacle->SetActive(false);
        Transform* part = copy->transform()->Find(m.part);
        // Measured against the copy's own transform, so it doesn't matter where the copy was
        // placed.
        const glm::vec3 before = copy->transform()->InverseTransformPoint(part->position());
        float travel = 0.0f;
        for (int f = 0; f < FramesOf(m.cycleSeconds); ++f) {
            Frames(1);
            travel = std::max(
                travel, glm::length(copy->transform()->InverseTransformPoint(part->position()) - before));
        }
        // Leaves out "stretch", whose part is not required to travel.
        if (m.leastTravel > 0.0f) {
            EXPECT_GT(travel, 0.5f);
        }
        engine.DestroyImmediate(copy);
        engine.DestroyImmediate(obstacle->transform()->root()->gameObject());
    }
}

TEST(CrusherHelpersTest, RotateLoopSpinsAsFastAtAnyFrameRate) {
    for (const float step : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f}) {
        SCOPED_TRACE(step);
        Engine engine;
        GameObject* go;
        {
            Engine::BuildScope build;
            go = engine.CreateGameObject("Drum");
            go->AddComponent<RotateLoop>()->m_Rotation = {0.0f, 1.0f, 0.0f};
        }
        // Rounds to the nearest, since a quotient such as 14.9999 would lose a frame if cut off.
        // The three rates run 15, 30 and 60 frames.
        const int frames = static_cast<int>(std::lround(0.5f / step));
        for (int i = 0; i < frames; ++i) engine.Tick(step);
        // One degree a frame at 60 frames a second: 30 degrees in half a second.
        EXPECT_NEAR(EulerAngles(go->transform()->localRotation()).y, 30.0f, 0.5f);
    }
}

TEST(CrusherHelpersTest, AnimationScriptRollsToAndFroWithinItsReach) {
    Engine engine;
    GameObject* part;
    AnimationScript* roll;
    {
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject("Carriage");
        // The script sits on the carriage, but the object it moves is this child, so the child's
        // local x is what gets measured.
        part = engine.CreateGameObject("Wheel", go->transform());
        roll = go->AddComponent<AnimationScript>();
        roll->maxX = 2.0f;
        // Equal bounds leave one possible speed, which makes the number of reversals predictable.
        roll->minSpeed = roll->maxSpeed = 4.0f;
        roll->rotationSpeed = 90.0f;
    }
    float lowest = 0.0f, highest = 0.0f;
    int reversals = 0;
    float lastDirection = roll->direction;
    for (int i = 0; i < 200; ++i) {  // four seconds at 4 m/s: out to one end, then three crossings
        engine.Tick(kStep);
        lowest = std::min(lowest, part->transform()->localPosition().x);
        highest = std::max(highest, part->transform()->localPosition().x);
        // Adds 1 on each frame in which the direction differs from the frame before.
        reversals += roll->direction != lastDirection;
        lastDirection = roll->direction;
    }
    // The ends must be met exactly, though the part covers 0.08 m a frame; overshooting by even
    // one such step would fail.
    EXPECT_FLOAT_EQ(lowest, -2.0f);
    EXPECT_FLOAT_EQ(highest, 2.0f);
    // The part turns after 2, 6, 10 and 14 m, that is at 0.5, 1.5, 2.5 and 3.5 s. The fifth turn
    // would come at 4.5 s, so the run ends half a second clear of either neighbour.
    EXPECT_EQ(reversals, 4);
}

TEST(CrusherHelpersTest, HourGlassShowsOnePairFilledByTheRatio) {
    HourGlassScript glass;
    struct Case {
        float ratio;
        float amounts[4];  // -1: hidden
    };
    // A negative ratio shows the first pair, filled 1 + ratio and -ratio: -0.25 gives 0.75 and
    // 0.25. From 0 up the second pair shows, filled 1 - ratio and ratio. Zero itself belongs to
    // the second pair, and 3 is treated as 1.
    const Case cases[] = {
        {-1.0f, {0.0f, 1.0f, -1.0f, -1.0f}}, {-0.25f, {0.75f, 0.25f, -1.0f, -1.0f}},
        {0.0f, {-1.0f, -1.0f, 1.0f, 0.0f}},  {0.5f, {-1.0f, -1.0f, 0.5f, 0.5f}},
        {3.0f, {-1.0f, -1.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        glass.ratio = c.ratio;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(glass.AmountOf(i), c.amounts[i]) << i;
    }
}
