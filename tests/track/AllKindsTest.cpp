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

struct Pose {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
    std::vector<bool> flags;
};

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

bool Moved(const Pose& a, const Pose& b) {
    if (a.flags != b.flags || a.positions.size() != b.positions.size()) return true;
    for (size_t i = 0; i < a.positions.size(); ++i)
        if (glm::length(a.positions[i] - b.positions[i]) > 1e-3f ||
            std::abs(glm::dot(a.rotations[i], b.rotations[i])) < 1.0f - 1e-5f)
            return true;
    return false;
}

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
        EXPECT_EQ(blades, kDetectedKinds.count(name) > 0);

        const Pose start = Snapshot(*obstacle);
        bool moved = false, detected = false;
        for (int frame = 0; frame < 4 * 60; ++frame) {
            engine.Tick(1.0f / 60.0f);
            moved = moved || Moved(start, Snapshot(*obstacle));
            detected = detected || detector->HasObstacleInside;
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(detected, blades);
        engine.DestroyImmediate(obstacle);
        engine.DestroyImmediate(detector->transform()->parent()->gameObject());
    }
}

}  // namespace
}  // namespace holdrun::testing
