// The pose the draw pass shows and the snapshot a cut bakes come from the same skinning routine;
// these tests pin that down and check the routine on a small rig whose answers are known.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/RunnerBody.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"
#include "platform/scene/SkinnedMeshRenderer.h"

using namespace holdrun;

namespace {

// Two bones one metre apart along y and a mesh of three vertices: one on each bone and one
// shared half and half.
struct TwoBoneRig {
    GameObject* body;
    Transform* root;
    Transform* tip;
    SkinnedMeshRenderer* smr;

    TwoBoneRig() {
        Engine& e = Engine::Get();
        body = e.CreateGameObject("Body");
        root = e.CreateGameObject("Root", body->transform())->transform();
        tip = e.CreateGameObject("Tip", root)->transform();
        tip->SetLocalPosition({0.0f, 1.0f, 0.0f});
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Two bones";
        mesh->vertices = {{0.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f}, {0.5f, 2.0f, 0.0f}};
        mesh->normals = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
        mesh->boneWeights.resize(3);
        mesh->boneWeights[0] = {0, 0, 0, 0, 1.0f, 0.0f, 0.0f, 0.0f};
        mesh->boneWeights[1] = {0, 1, 0, 0, 0.5f, 0.5f, 0.0f, 0.0f};
        mesh->boneWeights[2] = {1, 0, 0, 0, 1.0f, 0.0f, 0.0f, 0.0f};
        mesh->bindposes = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -1.0f, 0.0f))};
        mesh->SetIndices({0, 1, 2}, 0);
        GameObject* skin = e.CreateGameObject("Skin", body->transform());
        smr = skin->AddComponent<SkinnedMeshRenderer>();
        smr->sharedMesh = mesh;
        smr->bones = {root, tip};
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

bool Finite(const std::vector<glm::vec3>& v) {
    for (const auto& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

}  // namespace

TEST(RenderSkinning, BentRigMovesVerticesWithTheirBones) {
    Engine engine;
    TwoBoneRig rig;
    // Bend the tip a quarter turn about z: its vertex swings from (0.5, 2) to (-1, 1.5) about
    // the tip joint at (0, 1); the shared one moves half way in matrix terms.
    rig.tip->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    rig.body->transform()->SetPosition({3.0f, 0.0f, -2.0f});  // bake space follows the body
    std::vector<glm::vec3> p, n;
    ASSERT_TRUE(rig.smr->Skin(p, n));
    ASSERT_EQ(p.size(), 3u);
    ExpectNear(p[0], {0.5f, 0.0f, 0.0f});
    ExpectNear(p[2], {-1.0f, 1.5f, 0.0f});
    ExpectNear(p[1], (glm::vec3(0.5f, 1.0f, 0.0f) + glm::vec3(0.0f, 1.5f, 0.0f)) * 0.5f);
    ExpectNear(n[2], {0.0f, 1.0f, 0.0f});
    ExpectNear(n[0], {1.0f, 0.0f, 0.0f});
}

TEST(RenderSkinning, BakedSnapshotIsTheDrawnPose) {
    Engine engine;
    GameObject* body = nullptr;
    {
        Engine::BuildScope scope;
        body = engine.CreateGameObject("Runner");
        RunnerBody::Build(*body, RunnerBody::LaneColor(1), RunnerBody::LaneCutColor(1));
    }
    auto* animator = body->GetComponent<Animator>();
    animator->SetBool("RunB", true);
    animator->SetFloat("RunSpeed", 2.5f);
    animator->SetFloat("BendRatio", 0.8f);
    body->transform()->SetPositionAndRotation({1.0f, 0.5f, 12.0f}, Euler(0.0f, 35.0f, 0.0f));
    for (int i = 0; i < 23; ++i) engine.Tick(1.0f / 60.0f);  // mid stride, after the fade

    std::vector<SkinnedMeshRenderer*> renderers;
    body->GetComponentsInChildren(renderers);
    ASSERT_EQ(renderers.size(), 4u);
    for (SkinnedMeshRenderer* smr : renderers) {
        const SkinnedMeshRenderer::Pose& drawn = smr->CurrentPose();
        Mesh baked;
        smr->BakeMesh(baked);
        ASSERT_EQ(baked.vertices.size(), drawn.positions.size()) << smr->gameObject()->GetName();
        for (size_t i = 0; i < baked.vertices.size(); ++i) {
            ASSERT_EQ(baked.vertices[i], drawn.positions[i])
                << smr->gameObject()->GetName() << " vertex " << i;
            ASSERT_EQ(baked.normals[i], drawn.normals[i]) << smr->gameObject()->GetName() << " vertex " << i;
        }
        // The snapshot carries what the cut needs: sub-meshes, uv and weights of the shared mesh.
        EXPECT_EQ(baked.subMeshCount(), smr->sharedMesh->subMeshCount());
        EXPECT_EQ(baked.boneWeights, smr->sharedMesh->boneWeights);
        EXPECT_EQ(baked.uv.size(), baked.vertices.size());
        EXPECT_TRUE(baked.IsValid());
    }
    // The run pose is not the rest pose: the legs have moved.
    SkinnedMeshRenderer* legs = nullptr;
    for (auto* r : renderers)
        if (r->gameObject()->GetName() == RunnerBody::kLegsName) legs = r;
    ASSERT_NE(legs, nullptr);
    const auto& posed = legs->CurrentPose().positions;
    float moved = 0.0f;
    for (size_t i = 0; i < posed.size(); ++i)
        moved = std::max(moved, glm::distance(posed[i], legs->sharedMesh->vertices[i]));
    EXPECT_GT(moved, 0.1f);
}

TEST(RenderSkinning, BrokenRigDataStaysAtRestAndIsReportedOnce) {
    Engine engine;
    std::vector<std::string> lines;
    Log::ResetOnce();
    Log::SetSink([&](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    TwoBoneRig rig;
    auto mesh = std::make_shared<Mesh>(*rig.smr->sharedMesh);
    mesh->name = "Broken";
    mesh->boneWeights[0] = {7, 0, 0, 0, 1.0f, 0.0f, 0.0f, 0.0f};           // no such bone
    mesh->boneWeights[1] = {0, 1, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f};           // no weight at all
    mesh->boneWeights[2] = {1, 0, 0, 0, std::nanf(""), 0.0f, 0.0f, 0.0f};  // not a number
    mesh->bindposes.resize(1);                                             // tip has none
    rig.smr->sharedMesh = mesh;
    rig.tip->SetLocalRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1)));
    std::vector<glm::vec3> p, n;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(rig.smr->Skin(p, n));
    EXPECT_TRUE(Finite(p));
    EXPECT_TRUE(Finite(n));
    for (size_t i = 0; i < 3; ++i) ExpectNear(p[i], mesh->vertices[i]);
    // A destroyed bone leaves its vertices at rest as well.
    rig.smr->sharedMesh = TwoBoneRig().smr->sharedMesh;
    engine.DestroyImmediate(rig.tip->gameObject());
    ASSERT_TRUE(rig.smr->Skin(p, n));
    ExpectNear(p[2], {0.5f, 2.0f, 0.0f});
    Log::SetSink(nullptr);
    int missing = 0, badIndex = 0;
    for (const auto& l : lines) {
        missing += l.find("without a transform or a bind pose") != std::string::npos;
        badIndex += l.find("naming bones it does not have") != std::string::npos;
    }
    EXPECT_EQ(missing, 2);  // once for each mesh
    EXPECT_EQ(badIndex, 1);
}

TEST(RenderSkinning, NoMeshNoPose) {
    Engine engine;
    GameObject* go = engine.CreateGameObject("Empty");
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    std::vector<glm::vec3> p{{1, 2, 3}}, n{{1, 0, 0}};
    EXPECT_FALSE(smr->Skin(p, n));
    EXPECT_TRUE(p.empty());
    Mesh baked;
    baked.vertices = {{1, 1, 1}};
    smr->BakeMesh(baked);
    EXPECT_TRUE(baked.vertices.empty());
}
