// Counts heap allocations in this test program, and Bullet's own, to show what a race does to the
// physics world over and over (a ragdoll switched on and off, a collider squashed by its animation)
// reaches the heap only the first time.
#include <gtest/gtest.h>

#include "../CountingNew.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace holdrun {
namespace {

constexpr float kStep = 1.0f / 60.0f;

long Allocations() {
    return testing::heapAllocations.load() + static_cast<long>(Physics::NativeAllocationCount());
}

// A floor, a three-bone ragdoll held above it and a cushion whose height breathes.
struct ChurnScene {
    Engine engine;
    GameObject* ragdoll = nullptr;
    GameObject* bones[3] = {};
    int frame = 0;
    GameObject* cushion = nullptr;

    ChurnScene() {
        Engine::BuildScope build;
        GameObject* floor = engine.CreateGameObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
        cushion = engine.CreateGameObject("Cushion");
        cushion->transform()->SetPosition({4, 0.5f, 0});
        cushion->AddComponent<BoxCollider>()->size = {4, 1, 1.6f};
        ragdoll = engine.CreateGameObject("Ragdoll");
        ragdoll->transform()->SetPosition({0, 3, 0});
        for (int i = 0; i < 3; ++i) {
            GameObject* bone = engine.CreateGameObject("Bone", ragdoll->transform());
            auto* capsule = bone->AddComponent<CapsuleCollider>();
            capsule->radius = 0.2f;
            capsule->height = 1.0f;
            bone->AddComponent<Rigidbody>();
            bones[i] = bone;
        }
        auto* knee = bones[1]->AddComponent<CharacterJoint>();
        knee->connectedBody = bones[0]->GetComponent<Rigidbody>();
        knee->anchor = {0, 0.5f, 0};
        auto* ankle = bones[2]->AddComponent<HingeJoint>();
        ankle->connectedBody = bones[1]->GetComponent<Rigidbody>();
        ankle->anchor = {0, 0.5f, 0};
        StandUp();
    }
    // Off, and back in its pose above the floor.
    void StandUp() {
        ragdoll->SetActive(false);
        for (int i = 0; i < 3; ++i)
            bones[i]->transform()->SetLocalPositionAndRotation({0, 2.0f - static_cast<float>(i), 0},
                                                               glm::quat(1, 0, 0, 0));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            cushion->transform()->SetLocalScale({1, 0.6f + 0.4f * static_cast<float>(frame % 30) / 30.0f, 1});
            engine.Tick(kStep);
        }
    }
    // A knock-over and the stand-up after it, as a runner goes through them; the height the top
    // bone fell.
    float KnockOver() {
        ragdoll->SetActive(true);
        const float top = bones[0]->transform()->position().y;
        Frames(30);
        const float fell = top - bones[0]->transform()->position().y;
        StandUp();
        Frames(10);
        return fell;
    }
};

TEST(PhysicsChurnAllocation, KnockOversAndASquashedColliderAllocateNothingOnceWarm) {
    ChurnScene scene;
    scene.Frames(10);
    for (int i = 0; i < 3; ++i) scene.KnockOver();  // warm-up: every pool reaches its size
    const long before = Allocations();
    for (int i = 0; i < 5; ++i) EXPECT_GT(scene.KnockOver(), 1.0f) << "the ragdoll came back lifeless";
    EXPECT_EQ(Allocations() - before, 0);
}

}  // namespace
}  // namespace holdrun
