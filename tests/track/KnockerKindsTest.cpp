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
#include "platform/scene/MeshRenderer.h"
#include "track/ObstacleScript.h"
#include "track/TrackLoader.h"
#include "track/obstacles/BoosterSpeed.h"
#include "track/obstacles/BumbleStickyCannon.h"
#include "track/obstacles/BumbleStickyObject.h"
#include "track/obstacles/ConveyorTrigger.h"
#include "track/obstacles/GloveTrigger.h"
#include "track/obstacles/NeedleGunScript.h"
#include "track/obstacles/PinTrigger.h"
#include "track/obstacles/PinsController.h"
#include "track/obstacles/PusherScript.h"

using namespace holdrun;

namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step

std::string TrackText(const std::string& kind, const std::string& settings) {
    return R"({"name": "t", "parts": [{"points": [[0,0,0],[0,0,40]],
        "markers": [{"distance": 10, "obstacle": {"kind": ")" +
           kind + R"(", "settings": )" + settings + R"(}}]}], "finish": {"distance": 30}})";
}

struct Volume {
    const char* tag;
    int layer;
    bool trigger;
};

struct KindCase {
    const char* kind;
    const char* settings;  // every setting away from its default
    std::function<bool(GameObject&)> settingsApplied;
    const char* moving;               // the part its clips move, from the obstacle
    std::vector<const char*> phases;  // the flags that both rise and fall over two cycles
    std::vector<Volume> volumes;      // each present at least once
    const char* outOfRange;
    const char* badField;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.kind;
}

template <class T>
T* In(GameObject& o) {
    return o.GetComponentInChildren<T>(true);
}

const Volume kReviveBlock{"Revive Block", Layers::kBlade, true};
const Volume kNearMiss{"Near Miss Trigger", Layers::kBlade, true};

const std::vector<KindCase>& Cases() {
    static const std::vector<KindCase> cases = {
        {"glove",
         R"({"pushImpulse": [1, 5, 10], "timeUnPushed": 2, "cycleSeconds": 3, "fromLeft": true})",
         [](GameObject& o) {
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
             auto* c = In<BumbleStickyCannon>(o);
             return c->delayReload == 0.8f && c->sizePool == 10 &&
                    c->exampleBullet->GetComponent<BumbleStickyObject>()->power == 14.0f;
         },
         "Turret",
         {"closed", "opened"},
         {kReviveBlock, {"Untagged", Layers::kBlade, false}},
         R"({"delayReload": 0.1})",
         "delayReload"},
    };
    return cases;
}

class KnockerKindsTest : public ::testing::TestWithParam<KindCase> {
  protected:
    void SetUp() override {
        Log::ResetOnce();
        Log::SetSink([this](ELogLevel, std::string_view line) {
            // Bot timings are the track's to configure, not the kind's.
            if (!line.ends_with(" NOT INITIALIZED")) lines.emplace_back(line);
        });
    }
    void TearDown() override { Log::SetSink(nullptr); }

    // The obstacle built from a one-marker track; null (with a failure) when the track is refused.
    GameObject* Build(const std::string& settings) {
        std::vector<std::string> errors;
        const auto data = TrackLoader::Parse("t.json", TrackText(GetParam().kind, settings), errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        if (!data) return nullptr;
        GameObject* track;
        {
            Engine::BuildScope build;
            track = TrackBuilder::BuildTrack(*data, nullptr, nullptr);
        }
        auto* script = track->GetComponentInChildren<ObstacleScript>();
        return script ? script->gameObject() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kStep);
    }

    Engine engine;
    std::vector<std::string> lines;
};

TEST_P(KnockerKindsTest, BuildsFromTrackSettingsWithDefaultsAndWithOwnValues) {
    const KindCase& c = GetParam();
    for (const std::string& settings : {std::string("{}"), std::string(c.settings)}) {
        GameObject* o = Build(settings);
        ASSERT_NE(o, nullptr) << settings;
        auto* script = o->GetComponent<ObstacleScript>();
        ASSERT_TRUE(script->animation) << settings;
        EXPECT_TRUE(script->animation->DefaultState()->clip().length() > 0.0f);
        EXPECT_NE(In<MeshRenderer>(*o), nullptr) << "nothing to see";
        if (settings != "{}") {
            EXPECT_TRUE(c.settingsApplied(*o)) << settings;
        }
        Frames(3);
        engine.Destroy(o->transform()->root()->gameObject());
        Frames(1);
    }
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_P(KnockerKindsTest, ASettingOutOfRangeOrUnknownIsNamedWithFileAndField) {
    const KindCase& c = GetParam();
    const std::string prefix = "t.json: parts[0].markers[0].obstacle.settings.";
    for (const auto& [settings, field] :
         {std::pair<std::string, std::string>{c.outOfRange, c.badField}, {R"({"speeed": 1})", "speeed"}}) {
        std::vector<std::string> errors;
        TrackLoader::Parse("t.json", TrackText(c.kind, settings), errors);
        ASSERT_FALSE(errors.empty()) << settings;
        EXPECT_EQ(errors.front().rfind(prefix + field + ":", 0), 0u) << errors.front();
    }
}

TEST_P(KnockerKindsTest, AnimatesThroughItsPhasesAndMovesItsPart) {
    const KindCase& c = GetParam();
    GameObject* o = Build(c.settings);
    ASSERT_NE(o, nullptr);
    Transform* part = o->transform()->Find(c.moving);
    ASSERT_NE(part, nullptr) << c.moving;
    auto* script = o->GetComponent<ObstacleScript>();
    const float cycle = script->animation->DefaultState()->clip().length();
    std::set<std::string> rose, fell;
    std::vector<bool> last;
    glm::vec3 firstPosition{0.0f};
    glm::quat firstRotation{1, 0, 0, 0};
    bool moved = false;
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
        for (Transform* t : tree) p += t->position();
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
    if (c.phases.empty()) {
        EXPECT_TRUE(script->opened) << "a pickup is always open";
    }
    EXPECT_TRUE(lines.empty()) << lines.front();
}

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
    for (Collider* col : colliders)
        EXPECT_TRUE(col->gameObject()->layer() == Layers::kBlade ||
                    col->gameObject()->layer() == Layers::kGround)
            << col->gameObject()->GetName() << " on layer " << col->gameObject()->layer();
}

INSTANTIATE_TEST_SUITE_P(Knockers, KnockerKindsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             std::string name = info.param.kind;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// ---- what the knocks hand the runner ----

struct KnockFixture : ::testing::Test {
    Engine engine;
    GameObject* Object(const char* name, Transform* parent, const glm::vec3& at, const glm::quat& rotation) {
        GameObject* go = engine.CreateGameObject(name, parent);
        go->transform()->SetPositionAndRotation(at, rotation);
        return go;
    }
};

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
    EXPECT_FLOAT_EQ(front.y, 3.0f);
    pin->rewriteImpulseFromPosition = false;
    EXPECT_EQ(pin->ImpulseFor({0, 0, 11}), pin->ImpulseFor({0, 0, 9}));
}

TEST_F(KnockFixture, PusherAddsItsDirectionalPartAlongItsOwnAxesOnlyWhenThereIsOne) {
    auto* pusher = Object("Ram", nullptr, {3, 1, 0}, Euler(0, -90, 0))->AddComponent<PusherScript>();
    pusher->pushImpulse = {1, 2, 3};
    pusher->pushMultiplier = 2.0f;
    pusher->directionalPushImpulse = glm::vec3(0.0f);
    EXPECT_EQ(pusher->Impulse(), glm::vec3(2, 4, 6));
    pusher->pushImpulse = glm::vec3(0.0f);
    pusher->directionalPushImpulse = {0, 1, 5};
    const glm::vec3 shove = pusher->Impulse();
    EXPECT_NEAR(glm::dot(shove, pusher->transform()->forward()), 10.0f, 1e-4f);
    EXPECT_NEAR(shove.y, 2.0f, 1e-4f);
}

// ---- the needle gun's barrels ----

TEST(NeedleGunRule, EachBarrelFiresOnceAsTheSweepCrossesItsThreshold) {
    struct Case {
        const char* what;
        float threshold, previous, current;
        bool fires;
    };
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

class ShooterTest : public KnockerKindsTest {};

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
        shots.clear();
        for (Transform* t : (gun ? shooter->Find("Needles") : shooter)->GetChildren())
            if (gun || t->gameObject()->GetComponent<BumbleStickyObject>()) shots.push_back(t);
        for (Transform* t : shots) {
            if (!t->gameObject()->activeInHierarchy() || t->position().y < -5.0f) continue;
            ++airborne;
            // Along the shooter's forward axis, away from it, never behind it.
            const float along = glm::dot(t->position() - shooter->position(), shooter->forward());
            EXPECT_GT(along, -0.5f);
            farthest = std::max(farthest, along);
        }
    }
    EXPECT_GT(airborne, 0);
    EXPECT_GT(farthest, 4.0f) << "shots should cross the near lanes";
    EXPECT_TRUE(lines.empty()) << lines.front();
}

INSTANTIATE_TEST_SUITE_P(Shooters, ShooterTest, ::testing::Values(Cases()[6], Cases()[7]),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.kind[0] == 'n' ? "needle_gun" : "sticky_cannon");
                         });

}  // namespace
