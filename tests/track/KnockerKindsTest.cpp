/*
 * Builds track obstacles from short JSON snippets, runs them in a real Engine at a fixed step and
 * checks what the loader, scene, clips, physics and log show. One table of cases feeds the
 * parameterised tests, which take each kind through the same path: text, TrackLoader,
 * TrackBuilder, then frames. Later tests look closer at knock impulses, needle firing, shots,
 * falling chillies, the grab claw and the ferris wheel. Log lines are gathered by a sink that must
 * be removed before its fixture goes away, and an unexpected line fails the test that checks for
 * it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/TrackBuilder.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/MeshRenderer.h"
#include "track/ObstacleScript.h"
#include "track/TrackLoader.h"
#include "track/obstacles/BoosterSpeed.h"
#include "track/obstacles/BumbleStickyCannon.h"
#include "track/obstacles/BumbleStickyObject.h"
#include "track/obstacles/ConveyorTrigger.h"
#include "track/obstacles/FerrisWheelScript.h"
#include "track/obstacles/GloveTrigger.h"
#include "track/obstacles/GrabTrigger.h"
#include "track/obstacles/ManagerSpicy.h"
#include "track/obstacles/NeedleGunScript.h"
#include "track/obstacles/PinTrigger.h"
#include "track/obstacles/PinsController.h"
#include "track/obstacles/PusherScript.h"
#include "track/obstacles/Spicy.h"

using namespace holdrun;

namespace {

// Frame counts below convert through this value: 50 frames are one second, so 500 frames are ten.
constexpr float kStep = 0.02f;  // one frame, one physics step

// The kind goes in as a quoted string but the settings are pasted in raw, so they must be a
// complete JSON object, "{}" at the least. The marker at 10 and the finish at 30 both lie within
// the 40 units of the only part.
std::string TrackText(const std::string& kind, const std::string& settings) {
    return R"({"name": "t", "parts": [{"points": [[0,0,0],[0,0,40]],
        "markers": [{"distance": 10, "obstacle": {"kind": ")" +
           kind + R"(", "settings": )" + settings + R"(}}]}], "finish": {"distance": 30}})";
}

// A collider matches only when tag, layer and trigger flag all agree on the same object.
struct Volume {
    const char* tag;
    int layer;
    bool trigger;
};

// One row of the table. A new kind gets the whole parameterised suite by adding a row here.
struct KindCase {
    const char* kind;
    const char* settings;  // every setting away from its default
    // Called only after building with the row's own settings, never for the "{}" build, so it may
    // compare against the exact numbers in the row.
    std::function<bool(GameObject&)> settingsApplied;
    // A path for Transform::Find starting at the object that holds the ObstacleScript. A wrong
    // path stops the animation test at its assertion.
    const char* moving;               // the part its clips move, from the obstacle
    // An empty list switches the animation test to checking a steady state instead: opened, or
    // closing when alwaysClosed is set.
    std::vector<const char*> phases;  // the flags that both rise and fall over two cycles
    std::vector<Volume> volumes;      // each present at least once
    // A settings object the loader must refuse, with badField naming the field its first error has
    // to point at.
    const char* outOfRange;
    const char* badField;
    bool alwaysClosed = false;  // without phases: dangerous all the time rather than always open
};

// The obstacle built from a one-marker track; null (with a failure) when the track is refused.
GameObject* BuildObstacle(const std::string& kind, const std::string& settings) {
    // The message after << is evaluated only when the expectation fails, so front() is not reached
    // on an empty vector. The same holds for the lines.front() messages further down.
    std::vector<std::string> errors;
    const auto data = TrackLoader::Parse("t.json", TrackText(kind, settings), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    if (!data) return nullptr;
    GameObject* track;
    {
        // The scope ends as soon as the track is built, which is why the pointer is declared
        // outside it and the search for the script happens afterwards.
        Engine::BuildScope build;
        track = TrackBuilder::BuildTrack(*data, nullptr, nullptr);
    }
    auto* script = track->GetComponentInChildren<ObstacleScript>();
    // Callers get the object carrying the script, not the track, so they can call GetComponent on
    // it directly and must climb to the root to destroy everything.
    return script ? script->gameObject() : nullptr;
}

// GoogleTest finds this by argument-dependent lookup and prints the kind in failure messages.
// Without it a KindCase would be dumped as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.kind;
}

// Gives null when the obstacle has no such component, which ShooterTest relies on to tell the
// needle gun from the cannon.
template <class T>
T* In(GameObject& o) {
    return o.GetComponentInChildren<T>(true);
}

const Volume kReviveBlock{"Revive Block", Layers::kBlade, true};
const Volume kNearMiss{"Near Miss Trigger", Layers::kBlade, true};

// Row order matters: the Shooters suite picks rows 6 and 7, needle_gun and sticky_cannon, by
// index. Insert new rows after them or change those indices too. The local static is built on the
// first call and the same vector is returned from then on.
const std::vector<KindCase>& Cases() {
    static const std::vector<KindCase> cases = {
        {"glove",
         R"({"pushImpulse": [1, 5, 10], "timeUnPushed": 2, "cycleSeconds": 3, "fromLeft": true})",
         [](GameObject& o) {
             // fromLeft is not read back from a field. It shows in the piston's place, which must
             // be on the negative x side.
             auto* g = In<GloveTrigger>(o);
             return g->pushImpulse == glm::vec3(1, 5, 10) && g->timeUnPushed == 2.0f &&
                    o.transform()->Find("Piston")->localPosition().x < 0.0f;
         },
         "Piston",
         {"isCharging", "isClosing", "closed", "isOpening", "opened", "charged"},
         {kReviveBlock, kNearMiss, {"Untagged", Layers::kBlade, true}},
         R"({"cycleSeconds": 0.5})",
         "cycleSeconds"},
        {"pin",
         R"({"pushImpulse": [0, 2, -5], "rewriteImpulseFromPosition": false, "waitToPlay": 0.2,
                    "timeToLoop": 2.5})",
         [](GameObject& o) {
             // One settings object feeds two components: the impulse fields land on the PinTrigger
             // and the timing on the PinsController.
             auto* p = In<PinTrigger>(o);
             auto* c = In<PinsController>(o);
             return p->pushImpulse == glm::vec3(0, 2, -5) && !p->rewriteImpulseFromPosition &&
                    c->waitToPlay == 0.2f && c->timeToLoop == 2.5f;
         },
         "Pivot 1/Pin 1",
         {"isClosing", "closed", "isOpening", "opened"},
         {kReviveBlock, kNearMiss},
         R"({"timeToLoop": 1})",
         "timeToLoop"},
        {"pusher",
         R"({"pushImpulse": [0, 1, 0], "directionalPushImpulse": [0, 2, 4], "pushMultiplier": 2,
                       "unpushDelay": 1, "cycleSeconds": 2})",
         [](GameObject& o) {
             auto* p = In<PusherScript>(o);
             return p->pushImpulse == glm::vec3(0, 1, 0) && p->directionalPushImpulse == glm::vec3(0, 2, 4) &&
                    p->pushMultiplier == 2.0f && p->unpushDelay == 1.0f;
         },
         "Ram R",
         {"isClosing", "closed", "isOpening", "opened"},
         {kReviveBlock, kNearMiss},
         R"({"pushMultiplier": 11})",
         "pushMultiplier"},
        {"booster",
         R"({"x": 2, "width": 1.2, "length": 3})",
         [](GameObject& o) { return o.transform()->Find("Pad")->localPosition().x == 2.0f; },
         "Pad/Arrows",
         {},
         {{"Untagged", Layers::kBlade, true}},
         R"({"x": 2.9})",
         "x"},
        {"collectable",
         R"({"x": -2, "height": 1.2})",
         [](GameObject& o) {
             return o.transform()->Find("Collectable")->localPosition() == glm::vec3(-2, 1.2f, 0);
         },
         "Collectable/Spin",
         {},
         {{"Collectable", Layers::kBlade, true}},
         R"({"height": 5})",
         "height"},
        {"conveyor",
         R"({"speed": -4, "length": 12})",
         [](GameObject& o) { return In<ConveyorTrigger>(o)->speed == -4.0f; },
         "Stripes",
         {},
         {{"Untagged", Layers::kGround, false}, {"Untagged", Layers::kBlade, true}},
         R"({"length": 100})",
         "length"},
        {"needle_gun",
         R"({"barrels": 2, "needleSpeed": 30, "cycleSeconds": 2, "fromRight": true})",
         [](GameObject& o) {
             // The barrel count is checked through the scene, as the number of children under
             // gunsParent.
             auto* g = In<NeedleGunScript>(o);
             return g->needleSpeed == 30.0f && g->gunsParent->childCount() == 2;
         },
         "Gun/Needles",
         {"isClosing", "closed", "isOpening", "opened"},
         {kReviveBlock, {"Needle", Layers::kBlade, false}},
         R"({"barrels": 0})",
         "barrels"},
        {"sticky_cannon",
         R"({"delayReload": 0.8, "power": 14, "sizePool": 10, "fromLeft": true})",
         [](GameObject& o) {
             // power is read from the BumbleStickyObject on exampleBullet, while the reload time
             // and pool size sit on the cannon itself.
             auto* c = In<BumbleStickyCannon>(o);
             return c->delayReload == 0.8f && c->sizePool == 10 &&
                    c->exampleBullet->GetComponent<BumbleStickyObject>()->power == 14.0f;
         },
         "Turret",
         {"closed", "opened"},
         {kReviveBlock, {"Untagged", Layers::kBlade, false}},
         R"({"delayReload": 0.1})",
         "delayReload"},
        {"chilli_rain",
         R"({"count": 6, "height": 8, "cycleSeconds": 5})",
         [](GameObject& o) {
             // height has no field to compare here; it shows as the local y of the Rain object.
             return In<ManagerSpicy>(o)->count == 6 && o.transform()->Find("Rain")->localPosition().y == 8.0f;
         },
         "Rain/Cloud",
         {},
         {kReviveBlock, {"Untagged", Layers::kGround, false}, {"Untagged", Layers::kBlade, false}},
         R"({"height": 2})",
         "height",
         true},
        {"grab_claw",
         R"({"targetType": "Press", "offTime": 3, "backOut": false, "takeLenght": true, "rotate": true,
                          "bugEnable": true, "cycleSeconds": 4})",
         [](GameObject& o) {
             // Besides the plain settings, this checks that the builder wired the trigger's
             // references: three supports, the main clip player and both pivots.
             auto* g = In<GrabTrigger>(o);
             return g->targetType == EGrabTargetType::Press && g->offTime == 3.0f && !g->backOut &&
                    g->takeLenght && g->rotate && g->bugEnable && g->supportGrable.size() == 3 &&
                    g->mainAnim && g->pivotGrable && g->pivotRotate;
         },
         "Carriage",
         {"isClosing", "closed", "isOpening", "opened"},
         {kReviveBlock, {"Untagged", Layers::kBlade, true}},
         R"({"targetType": "Hand"})",
         "targetType"},
        {"ferris_wheel",
         R"({"platformCount": 3, "radius": 5, "turnSeconds": 6})",
         [](GameObject& o) {
             // Three platforms need three entries in both axis lists, since the lists are matched
             // by index. With a radius of 5 the hub has to sit higher than 5, or the rim would dip
             // below the obstacle's origin.
             auto* w = In<FerrisWheelScript>(o);
             return w->platforms.size() == 3 && w->axis_1.size() == 3 && w->axis_2.size() == 3 &&
                    o.transform()->Find("Wheel")->localPosition().y > 5.0f;
         },
         "Platform 0",
         {"closed", "opened"},
         {{"Untagged", Layers::kPlatforms, false}},
         R"({"platformCount": 1})",
         "platformCount"},
    };
    return cases;
}

// GoogleTest makes a new fixture object for every test and parameter, so the engine and the
// collected lines start fresh each time.
class KnockerKindsTest : public ::testing::TestWithParam<KindCase> {
  protected:
    void SetUp() override {
        Log::ResetOnce();
        // The level is ignored: a line of any level that reaches the sink is kept, and tests that
        // expect an empty list fail on it. The lambda holds a pointer to the fixture, so it must
        // not outlive it.
        Log::SetSink([this](ELogLevel, std::string_view line) {
            // Bot timings are the track's to configure, not the kind's.
            if (!line.ends_with(" NOT INITIALIZED")) lines.emplace_back(line);
        });
    }
    // Members are destroyed in reverse order, lines before engine, so anything logged while the
    // engine goes down would write to a dead vector if the sink were still set.
    void TearDown() override { Log::SetSink(nullptr); }

    GameObject* Build(const std::string& settings) { return BuildObstacle(GetParam().kind, settings); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kStep);
    }

    Engine engine;
    std::vector<std::string> lines;
};

// Builds twice, first with "{}" to show that the defaults alone give a working obstacle, then with
// the row's own values.
TEST_P(KnockerKindsTest, BuildsFromTrackSettingsWithDefaultsAndWithOwnValues) {
    const KindCase& c = GetParam();
    for (const std::string& settings : {std::string("{}"), std::string(c.settings)}) {
        GameObject* o = Build(settings);
        ASSERT_NE(o, nullptr) << settings;
        // Fatal because the next line dereferences the animation; the softer expectations after it
        // let one run report several problems.
        auto* script = o->GetComponent<ObstacleScript>();
        ASSERT_TRUE(script->animation) << settings;
        EXPECT_TRUE(script->animation->DefaultState()->clip().length() > 0.0f);
        EXPECT_NE(In<MeshRenderer>(*o), nullptr) << "nothing to see";
        if (settings != "{}") {
            EXPECT_TRUE(c.settingsApplied(*o)) << settings;
        }
        Frames(3);
        // The root is destroyed, not just the obstacle, so the first track is gone before the
        // second one is built. The frame after it lets anything logged during the teardown be
        // caught as well.
        engine.Destroy(o->transform()->root()->gameObject());
        Frames(1);
    }
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// Each kind is given two bad inputs: its own out-of-range value and a misspelt field. For the
// glove the first error must begin "t.json: parts[0].markers[0].obstacle.settings.cycleSeconds:".
TEST_P(KnockerKindsTest, ASettingOutOfRangeOrUnknownIsNamedWithFileAndField) {
    const KindCase& c = GetParam();
    const std::string prefix = "t.json: parts[0].markers[0].obstacle.settings.";
    for (const auto& [settings, field] :
         {std::pair<std::string, std::string>{c.outOfRange, c.badField}, {R"({"speeed": 1})", "speeed"}}) {
        std::vector<std::string> errors;
        TrackLoader::Parse("t.json", TrackText(c.kind, settings), errors);
        ASSERT_FALSE(errors.empty()) << settings;
        // rfind with position 0 can only match at the start, so this is a prefix test. The colon
        // closes the field name, so a longer name with the same beginning does not pass.
        EXPECT_EQ(errors.front().rfind(prefix + field + ":", 0), 0u) << errors.front();
    }
}

// Records rising and falling edges of the script's flags frame by frame, and compares the moving
// part's pose with that of the first frame.
TEST_P(KnockerKindsTest, AnimatesThroughItsPhasesAndMovesItsPart) {
    const KindCase& c = GetParam();
    GameObject* o = Build(c.settings);
    ASSERT_NE(o, nullptr);
    Transform* part = o->transform()->Find(c.moving);
    ASSERT_NE(part, nullptr) << c.moving;
    auto* script = o->GetComponent<ObstacleScript>();
    const float cycle = script->animation->DefaultState()->clip().length();
    std::set<std::string> rose, fell;
    // Flag values from the previous frame, in the order of the flags array. It is empty until the
    // end of the first frame.
    std::vector<bool> last;
    glm::vec3 firstPosition{0.0f};
    glm::quat firstRotation{1, 0, 0, 0};
    bool moved = false;
    // Two whole cycles plus 60 spare frames: a 3 second clip gives 300 + 60 = 360. A flag already
    // set on the first frame has to fall and come round again before its rise can be seen, so one
    // cycle would not be enough.
    const int frames = static_cast<int>(2.0f * cycle / kStep) + 60;
    for (int f = 0; f < frames; ++f) {
        Frames(1);
        struct Flag {
            const char* name;
            bool value;
        };
        const Flag flags[] = {{"isCharging", script->isCharging}, {"charged", script->charged},
                              {"isClosing", script->isClosing},   {"closed", script->closed},
                              {"isOpening", script->isOpening},   {"opened", script->opened}};
        // The f > 0 test must come first in each condition, because last has no elements on the
        // first frame and indexing it would be undefined.
        for (size_t i = 0; i < std::size(flags); ++i) {
            if (f > 0 && flags[i].value && !last[i]) rose.insert(flags[i].name);
            if (f > 0 && !flags[i].value && last[i]) fell.insert(flags[i].name);
        }
        last.assign(std::size(flags), false);
        for (size_t i = 0; i < std::size(flags); ++i) last[i] = flags[i].value;
        // Needles and balls move under their parts: the part's whole subtree counts.
        std::vector<Transform*> tree{part};
        for (Transform* t : part->GetChildren()) tree.push_back(t);
        glm::vec3 p{0.0f};
        // World positions are added into one vector, so a part that stays put still counts as
        // moving when something under it travels.
        for (Transform* t : tree) p += t->position();
        // The first frame only sets the reference. After it, a shift of more than 0.05 counts, or
        // a turn: the dot of two unit quaternions is the cosine of half the angle between them, so
        // 0.999 is about 5 degrees. The absolute value is needed because q and -q are the same
        // rotation.
        if (f == 0) {
            firstPosition = p;
            firstRotation = part->rotation();
        } else if (glm::length(p - firstPosition) > 0.05f ||
                   glm::abs(glm::dot(part->rotation(), firstRotation)) < 0.999f) {
            moved = true;
        }
    }
    EXPECT_TRUE(moved) << c.moving << " never moved";
    for (const char* flag : c.phases) {
        EXPECT_TRUE(rose.count(flag)) << flag << " never rose";
        EXPECT_TRUE(fell.count(flag)) << flag << " never fell";
    }
    if (c.phases.empty() && c.alwaysClosed) {
        // Dangerous (closing, for the bots) but never closed: a closed obstacle holds runners.
        EXPECT_TRUE(script->isClosing && !script->closed && !script->opened) << "never safe, never marked so";
    } else if (c.phases.empty()) {
        EXPECT_TRUE(script->opened) << "a pickup is always open";
    }
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// Checks both ways: every volume the row lists must exist, and every collider found must be on one
// of the three allowed layers, listed or not.
TEST_P(KnockerKindsTest, VolumesAreOnTheirLayersWithTheirTags) {
    const KindCase& c = GetParam();
    GameObject* o = Build(c.settings);
    ASSERT_NE(o, nullptr);
    Frames(2);  // pools are made at start
    std::vector<Collider*> colliders;
    o->GetComponentsInChildren<Collider>(colliders, true);
    for (const Volume& v : c.volumes) {
        bool found = false;
        for (Collider* col : colliders)
            found |= col->gameObject()->tag() == v.tag && col->gameObject()->layer() == v.layer &&
                     col->isTrigger == v.trigger;
        EXPECT_TRUE(found) << "no volume tagged \"" << v.tag << "\" on layer " << v.layer
                           << (v.trigger ? " (trigger)" : " (solid)");
    }
    // Catches colliders the row does not mention, such as one left on a layer outside the three.
    // Tags are not compared here.
    for (Collider* col : colliders)
        EXPECT_TRUE(col->gameObject()->layer() == Layers::kBlade ||
                    col->gameObject()->layer() == Layers::kGround ||
                    col->gameObject()->layer() == Layers::kPlatforms)
            << col->gameObject()->GetName() << " on layer " << col->gameObject()->layer();
}

INSTANTIATE_TEST_SUITE_P(Knockers, KnockerKindsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and requires them to be unique, so two rows may not share a
                             // kind.
                             std::string name = info.param.kind;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// ---- what the knocks hand the runner ----

struct KnockFixture : ::testing::Test {
    Engine engine;
    // Both position and rotation are world values, even with a parent: the pin below is given the
    // same point as its pivot and ends up on it, not offset from it.
    GameObject* Object(const char* name, Transform* parent, const glm::vec3& at, const glm::quat& rotation) {
        GameObject* go = engine.CreateGameObject(name, parent);
        go->transform()->SetPositionAndRotation(at, rotation);
        return go;
    }
};

// The pin is at z 10 and the two points at z 11 and 9, one on each side. The runner in front must
// be pushed towards +z and the one behind towards -z.
TEST_F(KnockFixture, PinKnocksRunnersAwayFromTheSideTheyStandOnWithTheSameStrength) {
    GameObject* pivot = Object("Pivot", nullptr, {0, 4, 10}, Euler(0, 0, 0));
    // Swung part way through, the pin's own forward axis is tilted: only its flat part counts.
    auto* pin = Object("Pin", pivot->transform(), {0, 4, 10}, Euler(30, 0, 0))->AddComponent<PinTrigger>();
    pin->pushImpulse = {0, 3, -7};
    const glm::vec3 front = pin->ImpulseFor({0.5f, 0, 11});
    const glm::vec3 behind = pin->ImpulseFor({0.5f, 0, 9});
    EXPECT_GT(front.z, 0.0f);
    EXPECT_LT(behind.z, 0.0f);
    EXPECT_FLOAT_EQ(glm::length(front), glm::length(behind));
    // The upward part comes straight from pushImpulse, so the 30 degree tilt must not leak into
    // it.
    EXPECT_FLOAT_EQ(front.y, 3.0f);
    // With the flag off the runner's position no longer matters, and both sides must get exactly
    // the same impulse.
    pin->rewriteImpulseFromPosition = false;
    EXPECT_EQ(pin->ImpulseFor({0, 0, 11}), pin->ImpulseFor({0, 0, 9}));
}

// The ram is turned by -90 degrees, which separates the two parts. The plain impulse is only
// multiplied, (1, 2, 3) by 2 giving (2, 4, 6), and is not turned with the ram.
TEST_F(KnockFixture, PusherAddsItsDirectionalPartAlongItsOwnAxesOnlyWhenThereIsOne) {
    auto* pusher = Object("Ram", nullptr, {3, 1, 0}, Euler(0, -90, 0))->AddComponent<PusherScript>();
    pusher->pushImpulse = {1, 2, 3};
    pusher->pushMultiplier = 2.0f;
    pusher->directionalPushImpulse = glm::vec3(0.0f);
    EXPECT_EQ(pusher->Impulse(), glm::vec3(2, 4, 6));
    pusher->pushImpulse = glm::vec3(0.0f);
    pusher->directionalPushImpulse = {0, 1, 5};
    const glm::vec3 shove = pusher->Impulse();
    // The directional part follows the ram: 5 along its own forward axis times 2 is 10, and 1
    // upwards times 2 is 2. A tolerance is used because the rotation brings in rounding.
    EXPECT_NEAR(glm::dot(shove, pusher->transform()->forward()), 10.0f, 1e-4f);
    EXPECT_NEAR(shove.y, 2.0f, 1e-4f);
}

// ---- the needle gun's barrels ----

TEST(NeedleGunRule, EachBarrelFiresOnceAsTheSweepCrossesItsThreshold) {
    // A barrel's threshold and the sweep's value on two successive frames, with the answer
    // FiresBarrel must give.
    struct Case {
        const char* what;
        float threshold, previous, current;
        bool fires;
    };
    // Arrival counts and departure does not: 0.97 to 1.0 fires a threshold of 1.0, while 0.5 to
    // 0.6 does not fire 0.5, so a sweep landing on a threshold fires once. A jump from 0.97 to
    // 0.03 is read as a wrap and fires the ends 0 and 1 but not 0.5, although 0.5 lies between the
    // two numbers. From 0.9 to 0.03 is an ordinary fall that stops short of 0.
    const Case cases[] = {
        {"crossed going up", 0.5f, 0.4f, 0.6f, true},
        {"crossed going down", 0.5f, 0.6f, 0.4f, true},
        {"arrived on exactly", 1.0f, 0.97f, 1.0f, true},
        {"resting on it after arriving", 1.0f, 1.0f, 1.0f, false},
        {"leaving it", 0.5f, 0.5f, 0.6f, false},
        {"not reached", 0.5f, 0.2f, 0.4f, false},
        {"wrap fires barrel 0 with nothing in between", 0.0f, 0.97f, 0.03f, true},
        {"wrap does not fire again what the sweep passed", 0.5f, 0.97f, 0.03f, false},
        {"wrap fires the end the sweep skipped", 1.0f, 0.97f, 0.03f, true},
        {"a drop that is no wrap", 0.0f, 0.9f, 0.03f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedleGunScript::FiresBarrel(c.threshold, c.previous, c.current), c.fires) << c.what;
}

// A separate suite name lets the test below be instantiated for the two shooting kinds alone while
// keeping the fixture. The tests of the base suite are not run again.
class ShooterTest : public KnockerKindsTest {};

// Follows the shots for 200 frames, four seconds, measuring how far each visible one has gone
// along the shooter's forward axis.
TEST_P(ShooterTest, FiredShotsFlyAcrossTheRoadAndTheRestWaitOutOfSight) {
    GameObject* o = Build(GetParam().settings);
    ASSERT_NE(o, nullptr);
    const bool gun = In<NeedleGunScript>(*o) != nullptr;
    Transform* shooter = o->transform()->Find(gun ? "Gun" : "Turret");
    std::vector<Transform*> shots;
    int airborne = 0;
    float farthest = 0.0f;
    for (int f = 0; f < 200; ++f) {
        Frames(1);
        // Collected afresh each frame, so shots that join or leave the parent during the run are
        // handled.
        shots.clear();
        // Everything under Needles is a shot, but the turret has other children too, so there only
        // those with a BumbleStickyObject count.
        for (Transform* t : (gun ? shooter->Find("Needles") : shooter)->GetChildren())
            if (gun || t->gameObject()->GetComponent<BumbleStickyObject>()) shots.push_back(t);
        for (Transform* t : shots) {
            // A waiting shot may be either inactive or parked below y -5; both are skipped.
            if (!t->gameObject()->activeInHierarchy() || t->position().y < -5.0f) continue;
            // Counts shots per frame, not shots fired: one needle seen for ten frames adds ten.
            ++airborne;
            // Along the shooter's forward axis, away from it, never behind it.
            const float along = glm::dot(t->position() - shooter->position(), shooter->forward());
            // Half a unit of slack allows for shots that start slightly behind the shooter's
            // origin.
            EXPECT_GT(along, -0.5f);
            farthest = std::max(farthest, along);
        }
    }
    EXPECT_GT(airborne, 0);
    EXPECT_GT(farthest, 4.0f) << "shots should cross the near lanes";
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// Tied to the row order in Cases(): 6 is needle_gun and 7 is sticky_cannon. The name is chosen
// from the first letter of the kind, so another row here would need its own name.
INSTANTIATE_TEST_SUITE_P(Shooters, ShooterTest, ::testing::Values(Cases()[6], Cases()[7]),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.kind[0] == 'n' ? "needle_gun" : "sticky_cannon");
                         });

// ---- the chilli rain ----

struct KindFixture : ::testing::Test {
    void SetUp() override {
        Log::ResetOnce();
        Log::SetSink([this](ELogLevel, std::string_view line) {
            if (!line.ends_with(" NOT INITIALIZED")) lines.emplace_back(line);
        });
    }
    // The log check sits here, so every test on this fixture fails on an unexpected line without
    // asking for it. The sink is removed first, while lines still exists.
    void TearDown() override {
        Log::SetSink(nullptr);
        EXPECT_TRUE(lines.empty()) << lines.front();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kStep);
    }
    Engine engine;
    std::vector<std::string> lines;
};

// A snapshot of one frame, made by Watch.
struct RainWatch {
    int chillies = 0;  // every Spicy in the obstacle, pooled or hanging
    int falling = 0;
};

RainWatch Watch(GameObject& rain) {
    std::vector<Spicy*> all;
    rain.GetComponentsInChildren(all, true);
    RainWatch w;
    w.chillies = static_cast<int>(all.size());
    for (const Spicy* s : all) w.falling += s->fallingB ? 1 : 0;
    return w;
}

using ChilliRainTest = KindFixture;

// The total number of chillies is fixed once the pool exists and is compared on each of 500
// frames, so a copy made in mid-rain would show at once.
TEST_F(ChilliRainTest, ChilliesFallOntoThePlateLieThereAndGoBackToThePoolWithoutNewCopies) {
    GameObject* o = BuildObstacle("chilli_rain", R"({"count": 10})");
    ASSERT_NE(o, nullptr);
    Frames(2);
    const int made = Watch(*o).chillies;
    EXPECT_EQ(made, 10 + 1 + ManagerSpicy::PoolSizeFor(0.1f))
        << "the hanging ones, the template and the pool";
    int mostFalling = 0;
    bool landed = false, returned = false;
    std::vector<Spicy*> all;
    o->GetComponentsInChildren(all, true);
    for (int f = 0; f < 500; ++f) {  // ten seconds: past the first chillies' time on the plate
        Frames(1);
        const RainWatch w = Watch(*o);
        EXPECT_EQ(w.chillies, made);
        mostFalling = std::max(mostFalling, w.falling);
        for (const Spicy* s : all) {
            // After more than a second of falling a chilli must have come to rest, with its y
            // between 0 and 0.4.
            if (s->fallingB && s->fallTime > 1.0f) {
                // At rest on the plate, not through it.
                EXPECT_NEAR(s->transform()->position().y, 0.2f, 0.2f);
                landed = true;
            }
            // A returned chilli is recognised by fallingB being off while fallTime still holds
            // more than the lying time. It therefore has to be seen before its fallTime starts
            // over.
            returned |= !s->fallingB && s->fallTime > Spicy::kLieSeconds;
        }
    }
    EXPECT_GT(mostFalling, 5);
    // Chillies in the air or on the plate come from the pool, so there can never be more of them
    // than it holds.
    EXPECT_LE(mostFalling, ManagerSpicy::PoolSizeFor(0.1f));
    EXPECT_TRUE(landed);
    EXPECT_TRUE(returned) << "a chilli that has lain its time goes back to the pool";
}

// The rain's centre is at height 6. A plate at -12 is 18 below it and still lets it rain, one at
// -24 is 30 below and does not, so the reach must end somewhere between the two.
TEST_F(ChilliRainTest, TheRainHoldsOffWhileNoGroundLiesWithinReachBelowItsCentre) {
    struct Case {
        const char* what;
        std::function<void(GameObject& plate)> change;
        bool rains;
    };
    const Case cases[] = {
        {"the plate under it", [](GameObject&) {}, true},
        {"ground 18 below the centre",
         [](GameObject& p) {
             p.transform()->SetLocalPosition({0.0f, -12.0f, 0.0f});
         },
         true},
        {"no ground", [](GameObject& p) { p.GetComponent<Collider>()->SetEnabled(false); }, false},
        {"ground 30 below the centre",
         [](GameObject& p) {
             p.transform()->SetLocalPosition({0.0f, -24.0f, 0.0f});
         },
         false},
        {"something that is not ground", [](GameObject& p) { p.SetLayer(Layers::kPlatforms); }, false},
    };
    for (const Case& c : cases) {
        GameObject* o = BuildObstacle("chilli_rain", R"({"height": 6})");
        ASSERT_NE(o, nullptr);
        // The plate is changed before the first frame runs, so the rain never sees the original
        // arrangement.
        c.change(*o->transform()->Find("Hot Plate")->gameObject());
        int dropped = 0;
        for (int f = 0; f < 100; ++f) {
            Frames(1);
            // Keeps the largest number falling at one time over two seconds; a single drop on any
            // frame is enough to count as rain.
            dropped = std::max(dropped, Watch(*o).falling);
        }
        EXPECT_EQ(dropped > 0, c.rains) << c.what;
        EXPECT_EQ(In<ManagerSpicy>(*o)->enableFire, c.rains) << c.what;
        engine.Destroy(o->transform()->root()->gameObject());
        Frames(1);
    }
}

// ---- the grab claw ----

using GrabClawTest = KindFixture;

// Steps through one grab at chosen moments after Take() and checks which clips run on the claw and
// on the first support. Frame counts add up from the grab, so changing one of them shifts all the
// later checks.
TEST_F(GrabClawTest, AGrabPlaysTheClipsOfItsGripThenLetsGoAfterItsTime) {
    struct Case {
        const char* settings;
        const char* clawTake;
        const char* supportTake;
        bool backsOut;
        // Foot with bugEnable holds on for 1.7 seconds past offTime where the other rows let go
        // after 0.2.
        float releasedAfter;  // seconds past offTime
        const char* supportOut;
    };
    const Case cases[] = {
        {R"({"targetType": "Head"})", "Take", "Grab_J_Take", false, 0.2f, "Grab_J_Out"},
        {R"({"targetType": "Body"})", "Take", "Grab_M_Take", true, 0.2f, "Grab_M_Out"},
        {R"({"targetType": "Body", "backOut": false})", "Take", "Grab_M_Take", false, 0.2f, "Grab_M_Out"},
        {R"({"targetType": "Foot", "bugEnable": true})", "Take", "Grab_M_Take", false, 1.7f, "Grab_M_Out"},
        {R"({"targetType": "Press", "takeLenght": true})", "TakeLenght", "Grab_M_Take", true, 0.2f,
         "Grab_M_Out"},
    };
    for (const Case& c : cases) {
        // Adds the row's settings to any failure in this pass, since all rows share the same
        // checks.
        SCOPED_TRACE(c.settings);
        GameObject* o = BuildObstacle("grab_claw", c.settings);
        ASSERT_NE(o, nullptr);
        Frames(2);
        GrabTrigger& grab = *In<GrabTrigger>(*o);
        ClipPlayer& claw = *grab.mainAnim;
        ClipPlayer& support = *grab.supportGrable[0];
        const bool press = grab.targetType == EGrabTargetType::Press;
        // Read before Take(), as the lift is measured against the claw's resting height.
        const float rest = grab.transform()->localPosition().y;
        ASSERT_TRUE(grab.Take());
        // The second call comes while the first grab is running and must be refused without
        // disturbing it.
        EXPECT_FALSE(grab.Take()) << "a claw grabs once";
        Frames(5);
        EXPECT_TRUE(claw.IsPlaying(c.clawTake));
        EXPECT_TRUE(support.IsPlaying(c.supportTake));
        Frames(10);
        EXPECT_EQ(support.IsPlaying("Grab_P_Press"), press);
        Frames(20);
        EXPECT_GT(grab.transform()->localPosition().y, rest + 0.5f) << "the claw hauls up what it holds";
        // Just past offTime.
        Frames(static_cast<int>(grab.offTime / kStep) - 35 + 3);
        EXPECT_EQ(claw.IsPlaying("Out"), c.backsOut);
        EXPECT_EQ(support.IsPlaying("Grab_P_UnPress"), press);
        EXPECT_FALSE(support.IsPlaying(c.supportOut)) << "still holding";
        // For 0.2 this is 10 + 2 = 12 frames, which puts the check 15 frames, or 0.3 seconds, past
        // offTime. For 1.7 it is 85 + 2 = 87.
        Frames(static_cast<int>(c.releasedAfter / kStep) + 2);
        EXPECT_TRUE(support.IsPlaying(c.supportOut));
        EXPECT_FALSE(grab.holdingB);
        engine.Destroy(o->transform()->root()->gameObject());
        Frames(1);
    }
}

// ---- the ferris wheel ----

using FerrisWheelTest = KindFixture;

// Runs 300 frames, six seconds, which is one full turn at this turnSeconds, so each of the four
// platforms should pass the bottom.
TEST_F(FerrisWheelTest, PlatformsHangLevelBetweenTheirAxisPointsAndComeDownToTheRoadInTurn) {
    GameObject* o = BuildObstacle("ferris_wheel", R"({"platformCount": 4, "turnSeconds": 6})");
    ASSERT_NE(o, nullptr);
    auto& wheel = *In<FerrisWheelScript>(*o);
    Frames(1);
    // For each platform, the number of frames its deck was near road height.
    std::vector<int> boarded(wheel.platforms.size(), 0);
    for (int f = 0; f < static_cast<int>(6.0f / kStep); ++f) {
        Frames(1);
        for (size_t i = 0; i < wheel.platforms.size(); ++i) {
            const Transform& p = *wheel.platforms[i];
            // The platform must sit at the midpoint of its two axis points, which share its index.
            EXPECT_NEAR(glm::length(p.position() -
                                    0.5f * (wheel.axis_1[i]->position() + wheel.axis_2[i]->position())),
                        0.0f, 1e-4f);
            // Compared with the obstacle's own rotation, so level means not turning with the
            // wheel. 0.9999 allows about 1.6 degrees, and the absolute value accepts q and -q
            // alike.
            ASSERT_GT(std::abs(glm::dot(p.rotation(), o->transform()->rotation())), 0.9999f) << "tilted";
            // The deck under it is where the runners' rays find it, moved with the platform.
            RaycastHit hit;
            // The ray starts at the platform's position, reaches 3 down and sees only the platform
            // layer, so the road cannot answer for a missing deck. It is fatal because hit is read
            // next.
            ASSERT_TRUE(
                Physics::Raycast(p.position(), {0, -1, 0}, hit, 3.0f, Layers::Mask({Layers::kPlatforms})));
            if (hit.point.y < 0.3f) ++boarded[i];
        }
    }
    for (size_t i = 0; i < boarded.size(); ++i)
        EXPECT_GT(boarded[i], 0) << "platform " << i << " never came down";
}

}  // namespace
