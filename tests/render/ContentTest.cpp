// The procedural content the renderer draws: the runner body and its skeleton as the runner code
// looks it up, its state machine, and the track mesh.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/RunnerAnimator.h"
#include "content/RunnerBody.h"
#include "content/TrackMesh.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Material.h"
#include "platform/scene/RenderSettings.h"
#include "platform/scene/SkinnedMeshRenderer.h"

using namespace holdrun;

namespace {

Transform* Search(Transform* t, std::string_view name) {
    if (t->gameObject()->GetName() == name) return t;
    for (Transform* c : t->GetChildren())
        if (Transform* f = Search(c, name)) return f;
    return nullptr;
}

GameObject* BuildRunner(Engine& engine) {
    Engine::BuildScope scope;
    GameObject* body = engine.CreateGameObject("Runner");
    RunnerBody::Build(*body, RunnerBody::LaneColor(1), RunnerBody::LaneCutColor(1));
    return body;
}

float BoneAngle(const GameObject* body, const char* name) {
    Transform* t = Search(body->transform(), name);
    return t ? glm::degrees(glm::angle(t->localRotation())) : -1.0f;
}

}  // namespace

TEST(RenderContent, SkeletonCarriesTheNamesTheRunnerLooksUp) {
    Engine engine;
    GameObject* body = BuildRunner(engine);
    Transform* rig = body->transform()->Find("metarig.067");
    ASSERT_NE(rig, nullptr);
    // Five levels of first children from the rig root are the spine, hips to head.
    std::vector<std::string> spine;
    Transform* t = rig;
    for (int i = 0; i < 5 && t->childCount() > 0; ++i) {
        t = t->GetChild(0);
        spine.push_back(t->gameObject()->GetName());
    }
    EXPECT_EQ(spine, (std::vector<std::string>{"spine", "spine.001", "spine.002", "spine.003", "spine.004"}));
    Transform* head = t;
    ASSERT_GT(head->childCount(), 0);
    EXPECT_EQ(head->GetChild(0)->gameObject()->GetName(),
              "spine.005");  // the marker above the head follows it
    Transform* hips = rig->GetChild(0);
    for (const char* leg : {"thigh.L", "thigh.R", "shin.L", "shin.R"})
        EXPECT_NE(Search(hips, leg), nullptr) << leg;
    for (const char* arm : {"upper_arm.L", "upper_arm.R", "forearm.L", "forearm.R"})
        EXPECT_NE(Search(head, arm), nullptr) << arm;
    // The hands are the forearms' first children, and the right hand's first child is "hand.R.005".
    EXPECT_EQ(Search(head, "forearm.L")->GetChild(0)->gameObject()->GetName(), "hand.L");
    Transform* handR = Search(head, "forearm.R")->GetChild(0);
    EXPECT_EQ(handR->gameObject()->GetName(), "hand.R");
    EXPECT_EQ(handR->GetChild(0)->gameObject()->GetName(), "hand.R.005");
    EXPECT_NE(Search(rig, "spine.002")->Find("HitPSPlace"), nullptr);  // a child of spine bone 2
    for (const char* holder : {"Head_Accessory", "Waist_Accessory", "Spine_Accessory", "Chest_Accessory",
                               "Right_Hand_Accessory", "Left_Hand_Accessory", "PlaceForVacuumSucker"})
        EXPECT_NE(Search(rig, holder), nullptr) << holder;
    // The hips rest at depth 0: the crawl's root motion is read from there.
    EXPECT_EQ(hips->localPosition().z, 0.0f);
}

TEST(RenderContent, BodyMeshesAreSoundAndCarryFillAndCutMaterials) {
    Engine engine;
    GameObject* body = BuildRunner(engine);
    std::vector<SkinnedMeshRenderer*> renderers;
    body->GetComponentsInChildren(renderers);
    ASSERT_EQ(renderers.size(), 4u);
    int triangles = 0;
    for (SkinnedMeshRenderer* r : renderers) {
        const Mesh& m = *r->sharedMesh;
        SCOPED_TRACE(m.name);
        std::string why;
        EXPECT_TRUE(m.IsValid(&why)) << why;
        EXPECT_EQ(m.boneWeights.size(), m.vertices.size());
        EXPECT_EQ(m.bindposes.size(), r->bones.size());
        for (const BoneWeight& w : m.boneWeights) {
            EXPECT_NEAR(w.weight0 + w.weight1 + w.weight2 + w.weight3, 1.0f, 1e-5f);
            EXPECT_LT(w.boneIndex0, static_cast<int>(r->bones.size()));
            EXPECT_LT(w.boneIndex1, static_cast<int>(r->bones.size()));
        }
        // Closed surfaces: every edge is shared by exactly two triangles (seams aside, by position).
        std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
        auto key = [&](uint32_t i) {
            const glm::vec3 q =
                glm::round(m.vertices[i] * 1e4f);  // a seam's two copies differ in the last bits
            return std::array<long, 3>{std::lround(q.x), std::lround(q.y), std::lround(q.z)};
        };
        const auto& idx = m.GetIndices(0);
        for (size_t i = 0; i < idx.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                auto a = key(idx[i + e]), b = key(idx[i + (e + 1) % 3]);
                if (a == b) continue;
                if (b < a) std::swap(a, b);
                ++edges[{a, b}];
            }
        int open = 0;
        for (const auto& [edge, count] : edges) open += count != 2;
        EXPECT_EQ(open, 0);
        triangles += m.triangleCount();
    }
    EXPECT_GT(triangles, 2000);  // a subdivided body, a few thousand triangles
    EXPECT_LT(triangles, 10000);
    // The fill and the cut: the body meshes share the fill, slot 1 is the cut colour.
    SkinnedMeshRenderer* fill = renderers[0];
    ASSERT_EQ(fill->gameObject()->GetName(), RunnerBody::kFillName);
    ASSERT_EQ(fill->sharedMaterials.size(), 2u);
    EXPECT_EQ(fill->sharedMaterials[0]->shader().kind, EShaderKind::Body);
    EXPECT_EQ(fill->sharedMaterials[1]->GetColor("_MidColor"), RunnerBody::LaneCutColor(1));
    RunnerBody::SetColors(*body, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(fill->sharedMaterials[0]->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(fill->sharedMaterials[0]->GetColor("_CutColor"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(fill->sharedMaterials[1]->GetColor("_MidColor"), glm::vec4(0, 0, 1, 1));
}

TEST(RenderContent, StateMachineFollowsTheRunnerParameters) {
    Engine engine;
    GameObject* body = BuildRunner(engine);
    auto* a = body->GetComponent<Animator>();
    auto tick = [&](int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    };
    a->Play("Waving");
    tick(30);
    EXPECT_EQ(a->currentStateName(), "Waving");
    EXPECT_GT(BoneAngle(body, "upper_arm.R"), 90.0f);  // the arm is up

    // TouchDown sets the trigger and the bool; the trigger is consumed.
    a->SetTrigger("Run");
    a->SetBool("RunB", true);
    a->SetFloat("RunSpeed", 2.5f);
    tick(1);
    EXPECT_EQ(a->currentStateName(), "Run");
    EXPECT_FALSE(a->IsTriggerSet("Run"));

    // The stride rate follows "RunSpeed": at 0 the legs stop.
    tick(20);
    a->SetFloat("RunSpeed", 0.0f);
    tick(1);
    const float frozen = BoneAngle(body, "thigh.L");
    tick(10);
    EXPECT_NEAR(BoneAngle(body, "thigh.L"), frozen, 1e-3f);
    a->SetFloat("RunSpeed", 2.5f);
    tick(10);
    EXPECT_GT(std::fabs(BoneAngle(body, "thigh.L") - frozen), 1.0f);

    // TouchUp: idle again; an idle variation waits for the long idle.
    a->SetBool("RunB", false);
    a->SetTrigger("Idle");
    a->SetTrigger("idle3");
    tick(1);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_TRUE(a->IsTriggerSet("idle3"));
    a->SetBool("SuperIdle", true);
    tick(1);
    EXPECT_EQ(a->currentStateName(), "idle3");
    tick(130);
    EXPECT_EQ(a->currentStateName(), "Idle");

    // The end of the race holds whatever the bools say.
    a->SetInteger("DanceIndex", 2);
    a->SetTrigger("Win");
    tick(1);
    EXPECT_EQ(a->currentStateName(), "Win");
    a->SetBool("RunB", true);
    a->SetTrigger("Run");
    tick(5);
    EXPECT_EQ(a->currentStateName(), "Win");
    a->Play("Idle");
    a->SetTrigger("Lose");
    tick(1);
    EXPECT_EQ(a->currentStateName(), "Lose");
    EXPECT_TRUE(RunnerAnimator().HasState(Animator::StringToHash("Arm Stretching")));
    EXPECT_FALSE(RunnerAnimator().HasState(Animator::StringToHash("No Such State")));
}

// A trap door's stretch of road left open: no triangle of the road inside it, and the road capped
// on both sides of the hole.
TEST(RenderContent, TrackMeshLeavesItsGapsOpenAndCapsTheirEdges) {
    Spline path;
    path.SetPoints({{{0, 0, 0}}, {{0, 0, 40}}});
    TrackMesh::Shape shape;
    Mesh m;
    const glm::vec2 gaps[] = {{10.2f, 13.7f}};
    SplineMesh::Append(path, TrackMesh::Channels(shape), shape.step, TrackMesh::kSides, 0.0f, std::nullopt,
                       std::nullopt, m, gaps);
    std::string why;
    ASSERT_TRUE(m.IsValid(&why)) << why;
    for (int sub : {TrackMesh::kFloor, TrackMesh::kSides}) {
        const auto& idx = m.GetIndices(sub);
        for (size_t i = 0; i < idx.size(); i += 3) {
            const float z =
                (m.vertices[idx[i]].z + m.vertices[idx[i + 1]].z + m.vertices[idx[i + 2]].z) / 3.0f;
            EXPECT_FALSE(z > 10.2f + 1e-3f && z < 13.7f - 1e-3f) << "a face at " << z << " in the gap";
        }
    }
    int capsFacingTheHole = 0;
    for (size_t v = 0; v < m.vertices.size(); ++v) {
        const bool atEdge =
            std::abs(m.vertices[v].z - 10.2f) < 1e-3f || std::abs(m.vertices[v].z - 13.7f) < 1e-3f;
        capsFacingTheHole += atEdge && std::abs(m.normals[v].z) > 0.99f;
    }
    EXPECT_EQ(capsFacingTheHole, 8) << "one cap quad on each side of the hole";
}

TEST(RenderContent, TrackMeshFollowsThePathAndClosesItsEnds) {
    Spline path;
    path.SetPoints({{{0, 0, 0}}, {{0, 0, 30}}, {{8, 2, 60}}});
    TrackMesh::Shape shape;
    Mesh m;
    SplineMesh::Append(path, TrackMesh::Channels(shape), shape.step, TrackMesh::kSides, 0.0f, std::nullopt,
                       std::nullopt, m);
    std::string why;
    ASSERT_TRUE(m.IsValid(&why)) << why;
    ASSERT_EQ(m.subMeshCount(), 2);
    EXPECT_GT(m.GetIndices(TrackMesh::kSides).size(), 0u);
    EXPECT_EQ(TrackMesh::StartPlatform(shape)->GetIndices(0).size(), 36u);
    // Every floor vertex lies on the path's cross-section, within half the width.
    const auto& floor = m.GetIndices(TrackMesh::kFloor);
    ASSERT_GT(floor.size(), 0u);
    for (uint32_t i : floor) {
        const float d = path.Project(m.vertices[i]);
        const SplineSample s = path.EvaluateAtDistance(d);
        EXPECT_LE(glm::distance(s.position, m.vertices[i]), shape.width * 0.5f + 1e-3f);
        EXPECT_GT(glm::dot(m.normals[i], glm::vec3(0, 1, 0)), 0.9f);
    }
    // Front faces of the floor look up: clockwise seen from above.
    for (size_t i = 0; i < floor.size(); i += 3) {
        const glm::vec3 n = glm::cross(m.vertices[floor[i + 1]] - m.vertices[floor[i]],
                                       m.vertices[floor[i + 2]] - m.vertices[floor[i]]);
        EXPECT_GT(n.y, 0.0f);
    }
    // Both open ends are capped: the cap faces look back at the start and ahead at the end.
    int backCaps = 0, frontCaps = 0;
    for (const glm::vec3& n : m.normals) {
        backCaps += glm::dot(n, glm::vec3(0, 0, -1)) > 0.99f;
        frontCaps += glm::dot(n, path.EvaluateAtDistance(path.GetLength()).forward) > 0.99f;
    }
    EXPECT_EQ(backCaps, 4);
    EXPECT_GE(frontCaps, 4);
    // A path of length zero adds nothing rather than a degenerate strip.
    Spline point;
    point.SetPoints({{{1, 1, 1}}});
    Mesh none;
    SplineMesh::Append(point, TrackMesh::Channels(shape), shape.step, TrackMesh::kSides, 0.0f, std::nullopt,
                       std::nullopt, none);
    EXPECT_TRUE(none.vertices.empty());
}

TEST(RenderContent, DegenerateViewAndLookSettingsStayFinite) {
    Engine engine;
    // Fog whose end is at or before its start: a hard edge, not a division by zero.
    RenderSettings::fogStartDistance = 50.0f;
    RenderSettings::fogEndDistance = 50.0f;
    EXPECT_EQ(RenderSettings::FogFactor(49.0f), 0.0f);
    EXPECT_EQ(RenderSettings::FogFactor(51.0f), 1.0f);
    RenderSettings::fogEndDistance = 10.0f;
    EXPECT_EQ(RenderSettings::FogFactor(60.0f), 1.0f);
    RenderSettings::Reset();
    EXPECT_NEAR(
        RenderSettings::FogFactor((RenderSettings::fogStartDistance + RenderSettings::fogEndDistance) * 0.5f),
        0.5f, 1e-5f);

    auto* cam = engine.CreateGameObject("Camera")->AddComponent<Camera>();
    struct Case {
        float fov, nearPlane, farPlane;
    };
    for (const Case c : {Case{0.0f, 0.0f, 0.0f}, Case{200.0f, -1.0f, -5.0f}, Case{std::nanf(""), 2.0f, 1.0f},
                         Case{60.0f, 0.3f, std::numeric_limits<float>::infinity()}}) {
        cam->fieldOfView = c.fov;
        cam->nearClipPlane = c.nearPlane;
        cam->farClipPlane = c.farPlane;
        const glm::mat4 p = cam->projectionMatrix(0.0f);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(p[i][j]));
        EXPECT_LT(cam->safeNear(), cam->safeFar());
    }

    // An unknown shader is reported once and draws as the default.
    std::vector<std::string> lines;
    Log::ResetOnce();
    Log::SetSink([&](ELogLevel, std::string_view l) { lines.emplace_back(l); });
    Material a("Holdrun/NoSuchShader"), b("Holdrun/NoSuchShader");
    Log::SetSink(nullptr);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(a.shader().kind, EShaderKind::Lit);
    // Copying takes every property of the source and keeps the target's own extras.
    a.SetColor("_Color", {1, 0, 0, 1});
    a.SetTexture("_MainTex", Texture2D::White());
    b.SetFloat("_Transparency", 0.25f);
    b.CopyPropertiesFromMaterial(a);
    EXPECT_EQ(b.color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b.mainTexture(), Texture2D::White());
    EXPECT_FLOAT_EQ(b.GetFloat("_Transparency"), 0.25f);
    EXPECT_FLOAT_EQ(b.GetFloat("_Color", -1.0f), -1.0f);  // a colour is not read as a float
}
