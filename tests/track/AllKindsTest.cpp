/*
 * Checks the registered obstacle kinds by building them, running the engine and watching what
 * moves and what a runner's detector reports. The first test takes each kind with default settings
 * and compares snapshots of its transforms and phase flags with the starting one. The second gives
 * one kind several settings and measures for how many frames each lane's runner has it inside.
 * Objects are built inside a BuildScope that closes before the first tick, and are destroyed
 * before the next round so that they can't set off its detectors.
 */
#include <set>
#include <string>

#include "ObstacleFixture.h"
#include "platform/data/DataReader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "slicing/CutterTrigger.h"
#include "track/ObstacleDetector.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun::testing {
namespace {

// Kinds whose models carry blade volumes (CutterTrigger or "Revive Block" on the blade layer):
// a runner standing in them must be detected. Platforms, water and the like have none.
const std::set<std::string> kDetectedKinds = {"blade",
                                              "blender",
                                              "chain_saw",
                                              "chilli_rain",
                                              "glove",
                                              "grab_claw",
                                              "guillotine",
                                              "hammer",
                                              "needle_gun",
                                              "pin",
                                              "pusher",
                                              "rake",
                                              "saw",
                                              "saw_row",
                                              "smasher",
                                              "spinner_grinder",
                                              "sticky_cannon",
                                              "stretch",
                                              "tarn_grinder",
                                              "vacuum_tube",
                                              "vertical_grinder",
                                              "vise"};

// positions and rotations run in parallel, one entry per transform. flags stays empty when the
// root has no ObstacleScript.
struct Pose {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    std::vector<bool> flags;
};

// The search takes in inactive children too, so a part being shown or hidden doesn't change the
// number of entries.
Pose Snapshot(const GameObject& root) {
    Pose p;
    std::vector<Transform*> all;
    root.GetComponentsInChildren(all, true);
    for (Transform* t : all) {
        p.positions.push_back(t->position());
        p.rotations.push_back(t->rotation());
    }
    if (auto* o = root.GetComponent<ObstacleScript>())
        p.flags = {o->isClosing, o->closed, o->isOpening, o->opened, o->isCharging, o->charged};
    return p;
}

// A changed phase flag or a different number of transforms counts as movement too. The sizes are
// compared first because the loop indexes both poses by a's count. The dot product is taken as an
// absolute value since q and -q are the same rotation; the 1e-5 margin corresponds to a turn of
// about half a degree.
bool Moved(const Pose& a, const Pose& b) {
    if (a.flags != b.flags || a.positions.size() != b.positions.size()) return true;
    for (size_t i = 0; i < a.positions.size(); ++i)
        if (glm::length(a.positions[i] - b.positions[i]) > 1e-3f ||
            std::abs(glm::dot(a.rotations[i], b.rotations[i])) < 1.0f - 1e-5f)
            return true;
    return false;
}

// Looks at what was really built rather than at the list of names. The layer and the cutter or tag
// must be on the collider's own object, not on a parent.
bool HasBladeVolume(const GameObject& root) {
    std::vector<Collider*> colliders;
    root.GetComponentsInChildren(colliders, true);
    for (const Collider* c : colliders) {
        const GameObject* go = c->gameObject();
        if (go->layer() == Layers::kBlade &&
            (go->GetComponent<CutterTrigger>() || go->CompareTag("Revive Block")))
            return true;
    }
    return false;
}

class AllKindsTest : public ObstacleFixture {};

TEST_F(AllKindsTest, EveryKindBuildsMovesAndIsDetectedWhereItHasBlades) {
    DataReader reader;
    // An empty document holds no "settings" object, so each kind reads its defaults.
    reader.Parse("{}", "defaults.json");
    const DataNode none = reader.Root().OptionalObject("settings");
    for (const ObstacleKind* kind : ObstacleKinds::All()) {
        const std::string name(kind->Name());
        SCOPED_TRACE(name);
        const auto settings = kind->ReadSettings(none);
        ASSERT_TRUE(settings);
        EXPECT_FALSE(reader.HasErrors());
        GameObject* obstacle;
        ObstacleDetector* detector;
        {
            Engine::BuildScope build;
            obstacle = engine.CreateGameObject(name);
            obstacle->AddComponent<ObstacleScript>()->kind = name;
            kind->Build(*obstacle, *settings);
            detector = ObstacleDetector::AddTo(*engine.CreateGameObject("Runner"));
        }
        const bool blades = HasBladeVolume(*obstacle);
        // Compares both ways: a kind with blades that is missing from the list fails, and so does
        // a listed kind built without them. A new kind with blades must therefore be added to the
        // list.
        EXPECT_EQ(blades, kDetectedKinds.count(name) > 0);

        // Taken before the first tick, so a movement in the very first frame counts.
        const Pose start = Snapshot(*obstacle);
        bool moved = false, detected = false;
        // Four simulated seconds. Both results latch, and once the obstacle has moved no more
        // snapshots are taken.
        for (int frame = 0; frame < 4 * 60; ++frame) {
            engine.Tick(1.0f / 60.0f);
            moved = moved || Moved(start, Snapshot(*obstacle));
            detected = detected || detector->HasObstacleInside;
        }
        EXPECT_TRUE(moved);
        // Also demands that a kind without blade volumes is not detected in any frame.
        EXPECT_EQ(detected, blades);
        engine.DestroyImmediate(obstacle);
        // The runner is reached through its detector, whose transform hangs below it.
        engine.DestroyImmediate(detector->transform()->parent()->gameObject());
    }
}

// A single low bar turns about a post in the middle lane, which it covers whatever its phase, and
// barely reaches the side lanes. A row of bars covers every lane alike, so each lane must be
// jumped; a long bar about a post at the road's edge sweeps every lane for a part of its turn.
TEST_F(AllKindsTest, ALowBarCoversEachLaneForItsShareOfTheTurn) {
    const ObstacleKind* blade = ObstacleKinds::Find("blade");
    ASSERT_NE(blade, nullptr);
    struct Share {
        float min, max;
    };
    // Bounds are inclusive. Of 120 frames kHardly allows up to 30, kPart needs 6 to 72, and
    // kAlways needs all 120.
    constexpr Share kAlways{1.0f, 1.0f}, kHardly{0.0f, 0.25f}, kPart{0.05f, 0.6f};
    const struct {
        const char* settings;
        Share lanes[3];  // left, middle, right: the share of frames the lane's runner has it inside
    } cases[] = {
        {R"({"settings": {"height": 0.45}})", {kHardly, kAlways, kHardly}},
        {R"({"settings": {"height": 0.45, "lanes": 3, "length": 1.8}})", {kAlways, kAlways, kAlways}},
        {R"({"settings": {"length": 13, "postOffset": -3.4, "halfTurnSeconds": 1.1}})",
         {kPart, kPart, kPart}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        DataReader reader;
        reader.Parse(c.settings, "blade.json");
        const auto settings = blade->ReadSettings(reader.Root().OptionalObject("settings"));
        ASSERT_TRUE(settings);
        ASSERT_FALSE(reader.HasErrors());
        GameObject* obstacle;
        ObstacleDetector* lanes[3];
        {
            Engine::BuildScope build;
            obstacle = engine.CreateGameObject("Blade");
            obstacle->AddComponent<ObstacleScript>()->kind = "blade";
            blade->Build(*obstacle, *settings);
            for (int i = 0; i < 3; ++i) {
                GameObject* runner = engine.CreateGameObject("Runner " + std::to_string(i));
                // Puts the runners at x = -2, 0 and 2.
                runner->transform()->SetLocalPosition({2.0f * static_cast<float>(i - 1), 0.0f, 0.0f});
                lanes[i] = ObstacleDetector::AddTo(*runner);
            }
        }
        int inside[3] = {0, 0, 0};
        constexpr int kFrames = 2 * 60;  // more than a whole turn
        // Left out of the count, to give first contacts a tick to register: kAlways has no slack,
        // as 119 of 120 frames would already be 0.99.
        engine.Tick(1.0f / 60.0f);
        for (int frame = 0; frame < kFrames; ++frame) {
            engine.Tick(1.0f / 60.0f);
            for (int i = 0; i < 3; ++i) inside[i] += lanes[i]->HasObstacleInside ? 1 : 0;
        }
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const float share = static_cast<float>(inside[i]) / kFrames;
            EXPECT_GE(share, c.lanes[i].min);
            EXPECT_LE(share, c.lanes[i].max);
        }
        engine.DestroyImmediate(obstacle);
        for (ObstacleDetector* d : lanes) engine.DestroyImmediate(d->transform()->parent()->gameObject());
    }

    // Bars side by side longer than the lanes' spacing would sweep through each other.
    DataReader reader;
    // The runners' lanes are 2 apart: 1.8 passed above, 3.6 must not. The settings still come
    // back, along with exactly one error naming the file and the field.
    reader.Parse(R"({"settings": {"lanes": 3, "length": 3.6}})", "row.json");
    const auto row = blade->ReadSettings(reader.Root().OptionalObject("settings"));
    ASSERT_TRUE(row);
    ASSERT_EQ(reader.Errors().size(), 1u);
    EXPECT_NE(reader.Errors()[0].find("row.json: settings.length"), std::string::npos) << reader.Errors()[0];
}

}  // namespace
}  // namespace holdrun::testing
