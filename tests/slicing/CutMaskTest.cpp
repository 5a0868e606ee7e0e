// The cut mask: it follows a grinder down and never back up, and hides the accessories on the
// side of the cut the body lost.
#include <cmath>

#include "CutFixture.h"
#include "content/TrackBuilder.h"
#include "platform/scene/LineRenderer.h"
#include "slicing/CuttedTrailScript.h"
#include "track/ObstacleScript.h"
#include "track/ObstacleStateHandler.h"
#include "track/TrackLoader.h"

namespace holdrun::testing {

using CutMaskTest = CutFixture;

TEST_F(CutMaskTest, AGrinderRisingAgainNeverLiftsTheMask) {
    PersScript* p = Runner(1);
    GameObject* grinder = engine.CreateGameObject("Grinder");
    auto* handler = grinder->AddComponent<ObstacleStateHandler>();
    handler->EndDistance = 100.0f;
    GameObject* blade = engine.CreateGameObject("Grinder Blade", grinder->transform());
    MaskCutterController* mask = p->maskCutter.Get();
    ASSERT_NE(mask, nullptr);
    Frames(1);
    mask->FollowGrinder(blade->transform(), nullptr, handler);
    const float heights[] = {2.2f, 1.8f, 1.4f, 1.6f, 2.0f, 1.1f, 1.3f};
    float lowest = 1e9f;
    const Material& fill = *p->fill_SMR->sharedMaterials.front();
    for (float h : heights) {
        SCOPED_TRACE(h);
        blade->transform()->SetPosition({0.0f, h, 0.0f});
        Frames(1);
        lowest = std::min(lowest, h);
        EXPECT_FLOAT_EQ(mask->CutPlanePosition.y, lowest);
        const glm::vec4 pushed = *fill.FindValue(Material::PropertyToID("_PlanePosition"));
        EXPECT_NEAR(pushed.y, lowest, 1e-4f) << "the body's material clips at the lowest point";
        EXPECT_NEAR((*fill.FindValue(Material::PropertyToID("_PlaneNormal"))).y, 1.0f, 1e-4f);
    }
    // Past the grinder's end the mask stays where it got to.
    handler->EndDistance = p->overallDistance - 1.0f;
    blade->transform()->SetPosition({0.0f, 0.5f, 0.0f});
    Frames(2);
    EXPECT_FLOAT_EQ(mask->CutPlanePosition.y, lowest);
    EXPECT_FALSE(mask->isInsideObstacle);
    EXPECT_FALSE(mask->VerticalGrindBladeTransform);
}

TEST_F(CutMaskTest, AccessoriesOnTheLostSideAreHidden) {
    // Chain index of each marker's bone: waist and spine on spine 2, chest on 3, head on 4.
    const struct {
        const char* name;
        int cutBone;
        bool crawl;
        bool deleteAll;
        bool waist, chest, head;  // hidden
    } cases[] = {
        {"crawl cut at spine 2: the lower body goes", 2, true, false, true, false, false},
        {"upper cut at spine 3: the top goes", 3, false, false, false, true, true},
        {"upper cut at the head", 4, false, false, false, false, true},
        {"every accessory", 1, false, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PersScript* p = Runner(1);
        MaskCutterController* mask = p->maskCutter.Get();
        mask->cuttedBone = p->spineBones[static_cast<size_t>(c.cutBone)];
        mask->crowlB = c.crawl;
        mask->deleteAllAccess = c.deleteAll;
        mask->HideAccessories(*p);
        EXPECT_EQ(!p->waistAccessory->gameObject()->activeSelf(), c.waist);
        EXPECT_EQ(!p->chestAccessory->gameObject()->activeSelf(), c.chest);
        EXPECT_EQ(!p->headAccessory->gameObject()->activeSelf(), c.head);
        engine.DestroyImmediate(p->gameObject());
    }
}

// A crawler cut by a real blade: the mask sits at the cut, slides over the revive time to its rest
// under the hips without ever going back, and the regrown body is whole and unclipped.
TEST_F(CutMaskTest, ACrawlersMaskSlidesToItsRestOverTheReviveTime) {
    const struct {
        const char* name;
        float reviveTime;
        bool slides;  // false: nothing left after the start delay, whole at once
    } cases[] = {{"three seconds", 3.0f, true}, {"upgraded to the start delay", 1.52f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PersScript* p = Runner(1);
        p->thisRegenerationTime = c.reviveTime;
        const std::shared_ptr<Mesh> whole = p->fill_SMR->sharedMesh;
        CutterTrigger* blade = Blade(1.1f);
        Ask(*blade, *p);
        const RunnerRef runner(p);
        Frames(3);
        PersScript* cut = Current(runner);
        ASSERT_NE(cut, p);
        ASSERT_TRUE(cut->crowlB);
        engine.DestroyImmediate(blade->gameObject());  // nothing left in the body's volume
        MaskCutterController* mask = cut->maskCutter.Get();
        const Transform* holder = mask->positionParent.Get();
        // The materials are the body's own copies once it turns maskable: read them afresh.
        auto pushed = [&] {
            const Material& fill = *cut->fill_SMR->sharedMaterials.front();
            return glm::vec3(*fill.FindValue(Material::PropertyToID("_PlanePosition")));
        };
        // What is drawn: the plane the material holds against the holder, as the frame is drawn.
        float drawnOff = 0.0f;
        engine.onDraw = [&] {
            if (mask->maskPlacedB) drawnOff = std::max(drawnOff, glm::distance(pushed(), holder->position()));
        };
        EXPECT_NEAR(glm::distance(holder->position(), cut->cutCenter), 0.0f, 0.05f) << "at the cut";
        EXPECT_NEAR(glm::distance(pushed(), holder->position()), 0.0f, 1e-3f);
        EXPECT_LT(holder->up().y, 0.0f) << "facing down: the lost legs are clipped";
        // Height over the rest point, along the hips.
        auto aboveRest = [&] {
            const Transform* hips = cut->spineBones[0].Get();
            const glm::vec3 rest = hips->position() - MaskCutterController::kRegrownBelowHips * hips->up();
            return glm::dot(holder->position() - rest, hips->up());
        };
        const float atCut = aboveRest();
        EXPECT_GT(atCut, 0.2f);
        const int delayFrames = static_cast<int>(cut->regenerationStartDelay / kStep);
        Frames(delayFrames - 5);
        EXPECT_NEAR(aboveRest(), atCut, 0.02f) << "still during the start delay";
        EXPECT_NE(cut->fill_SMR->sharedMesh, whole) << "only the kept piece";
        Frames(6);
        EXPECT_EQ(cut->fill_SMR->sharedMesh, whole) << "the whole body again, clipped by the mask";
        float last = aboveRest();
        int frames = 0;
        while (cut->injuredB && frames < 600) {
            EXPECT_TRUE(std::isfinite(last));
            if (c.slides) {
                EXPECT_LE(aboveRest(), last + 1e-3f) << "never back toward the cut";
            }
            last = aboveRest();
            Frames(1);
            ++frames;
        }
        ASSERT_FALSE(cut->injuredB) << "regrown";
        engine.onDraw = nullptr;
        EXPECT_LT(drawnOff, 1e-3f) << "the body is drawn clipped where the mask is";
        if (c.slides) {
            // The revive time counts from the cut; the delay is over when the slide starts.
            const float slideSeconds = c.reviveTime - cut->regenerationStartDelay;
            EXPECT_NEAR(static_cast<float>(frames) * kStep, slideSeconds, 0.2f);
            EXPECT_NEAR(last, 0.0f, 0.03f) << "at its rest as the revive time ends";
        }
        EXPECT_GE(pushed().y, 100.0f) << "regrown: nothing clipped";
        EXPECT_EQ(cut->fill_SMR->sharedMesh, whole);
        engine.DestroyImmediate(cut->gameObject());
        Frames(1);
    }
}

TEST_F(CutMaskTest, AResetMaskLeavesTheWholeBodyDrawn) {
    PersScript* p = Runner(1);
    MaskCutterController* mask = p->maskCutter.Get();
    mask->PlaceAt({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, p->spineBones[1].Get());
    Frames(1);
    const Material& fill = *p->fill_SMR->sharedMaterials.front();
    EXPECT_NEAR(fill.FindValue(Material::PropertyToID("_PlanePosition"))->y, 1.0f, 0.05f);
    p->Crowl(false);  // hurt, as the cut left it: only a hurt runner regrows
    p->Regenerate();
    Frames(1);
    EXPECT_GE(fill.FindValue(Material::PropertyToID("_PlanePosition"))->y, 100.0f);
    EXPECT_FALSE(mask->maskPlacedB);
}

// A real crawl cut: the trail starts on the kept piece once the cut has hurt it, lays a point
// every spacing as the piece crawls, stops with the regrowth, and later trails reuse the lines.
TEST_F(CutMaskTest, ACutCrawlerLeavesATrailOfEvenlySpacedPoints) {
    {
        Engine::BuildScope build;
        GameObject* ground = engine.CreateGameObject("Ground");
        ground->SetLayer(CuttedTrailScript::kGroundLayer);
        ground->transform()->SetPosition({0.0f, -0.05f, 10.0f});
        ground->AddComponent<BoxCollider>()->size = {6.0f, 0.1f, 30.0f};
    }
    PersScript* p = Runner(1);
    CutterTrigger* blade = Blade(1.1f);
    Ask(*blade, *p);
    const RunnerRef runner(p);
    Frames(3);
    engine.DestroyImmediate(blade->gameObject());
    CuttedTrailScript* trail = Current(runner)->cuttedTrail.Get();
    ASSERT_NE(trail, nullptr);
    const LineRenderer* line = trail->thisTrail.Get();
    ASSERT_NE(line, nullptr) << "laid once the cut has hurt the piece";
    EXPECT_EQ(line->positionCount(), 1);
    const float spacing = trail->minInterPointDist;
    const float crawled = 3.0f;
    const int frames = 100;
    for (int i = 1; i <= frames; ++i) {
        Current(runner)->carrier()->SetPosition({0.0f, 0.0f, crawled * static_cast<float>(i) / frames});
        Frames(1);
    }
    const auto& points = line->positions();
    ASSERT_GT(points.size(), 2u);
    const float span = points.back().z - points.front().z;
    EXPECT_GT(span, crawled - 0.4f) << "the whole crawl";
    EXPECT_LE(static_cast<float>(points.size() - 1), span / spacing + 1.0f)
        << "no more than its spacing allows";
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].y, 0.02f, 1e-3f) << "on the ground";
        const glm::vec2 step(points[i].x - points[i - 1].x, points[i].z - points[i - 1].z);
        EXPECT_GE(glm::length(step), spacing - 0.02f);
        EXPECT_LE(glm::length(step), spacing + crawled / frames + 0.05f);
    }
    Current(runner)->Regenerate();
    EXPECT_FALSE(Current(runner)->cuttedTrail->thisTrail) << "regrown, it stops laying";
    const size_t laid = points.size();
    Current(runner)->carrier()->SetPosition({0.0f, 0.0f, 5.0f});
    Frames(2);
    EXPECT_EQ(line->positions().size(), laid);
    // Trails after the pool's few take the oldest line back: nothing new is made.
    CuttedTrailScript* t = Current(runner)->cuttedTrail.Get();
    for (int i = 0; i < 2 * CuttedTrailScript::kPoolSize; ++i) {
        t->StartTrail(nullptr);
        t->EndTrail();
    }
    int lines = 0;
    for (const Renderer* r : Registry<Renderer>::All()) lines += r->gameObject()->GetName() == "Cutted Trail";
    EXPECT_EQ(lines, CuttedTrailScript::kPoolSize);
}

TEST_F(CutMaskTest, TheTrailLaysPointsOnTheGroundAtTheirSpacingAndJumpsGaps) {
    PersScript* p = Runner(1);
    {
        Engine::BuildScope build;
        // Ground up to z = 1 and from z = 2 on; a gap between.
        for (const auto& [z, length] : {std::pair{-1.0f, 4.0f}, std::pair{4.0f, 4.0f}}) {
            GameObject* ground = engine.CreateGameObject("Ground");
            ground->SetLayer(CuttedTrailScript::kGroundLayer);
            ground->transform()->SetPosition({0.0f, -0.05f, z});
            ground->AddComponent<BoxCollider>()->size = {4.0f, 0.1f, length};
        }
    }
    Frames(1);
    CuttedTrailScript* trail = p->cuttedTrail.Get();
    ASSERT_NE(trail, nullptr);
    trail->minInterPointDist = 0.25f;
    trail->pathIsGround = false;
    trail->StartTrail(nullptr);
    const LineRenderer* line = trail->thisTrail.Get();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->positionCount(), 1);
    // The follower rides on the body; the body crawls forward 0.1 a frame.
    for (int i = 1; i <= 40; ++i) {
        p->carrier()->SetPosition({0.0f, 0.0f, 0.1f * static_cast<float>(i)});
        Frames(1);
    }
    const auto& points = line->positions();
    ASSERT_GT(points.size(), 4u);
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].y, 0.02f, 1e-3f) << "on the ground, a little above it";
        EXPECT_GT(points[i].z - points[i - 1].z, 0.25f - 1e-4f);
    }
    for (const glm::vec3& q : points)
        EXPECT_FALSE(q.z > 1.0f && q.z < 2.0f) << "nothing over the gap, at " << q.z;
    EXPECT_GT(points.back().z, 2.0f) << "and the line goes on beyond it";
    trail->EndTrail();
    const size_t laid = points.size();
    p->carrier()->SetPosition({0.0f, 0.0f, 6.0f});
    Frames(2);
    EXPECT_EQ(line->positionCount(), static_cast<int>(laid)) << "an ended trail stays as it is";
}

}  // namespace holdrun::testing

namespace holdrun::testing {

// A runner held inside a real vertical grinder as it comes down: the blade takes the top of its
// head, leaves it dizzy and grinding, and the mask follows the blade down the body and never up.
TEST_F(CutMaskTest, AVerticalGrinderGrindsARunnerFromTheTop) {
    std::vector<std::string> errors;
    const auto data = TrackLoader::Parse(
        "grinder.json",
        R"({"name": "Grinder", "parts": [{"points": [[0, 0, 0], [0, 0, 40]], "markers": [{"distance": 10,
            "obstacle": {"kind": "vertical_grinder", "settings": {}}}]}], "finish": {"distance": 30}})",
        errors);
    ASSERT_TRUE(data && errors.empty());
    GameObject* track = nullptr;
    {
        Engine::BuildScope build;
        track = TrackBuilder::BuildTrack(*data, nullptr, nullptr);
    }
    Transform* obstacle = track->transform()->Find("Part 0/ObstaclesParent/Marker 0/vertical_grinder");
    ASSERT_NE(obstacle, nullptr);
    auto* handler = obstacle->gameObject()->GetComponent<ObstacleStateHandler>();
    ASSERT_NE(handler, nullptr);
    handler->EndDistance = 100.0f;  // no track distances in a bare engine: the runner stays inside
    const Transform* blade = obstacle->Find("Blade Carriage/Grinder Blade Volume");
    ASSERT_NE(blade, nullptr);

    PersScript* p = Runner(1, obstacle->position());
    const RunnerRef runner(p);
    float lowestBlade = 1e9f, lowestMask = 1e9f;
    bool bladeRoseInside = false;
    for (int frame = 0; frame < 240 && !bladeRoseInside; ++frame) {
        const float before = blade->position().y;
        Frames(1);
        PersScript* now = Current(runner);
        lowestBlade = std::min(lowestBlade, blade->position().y);
        if (now->bodyGeneration == 0) continue;
        const MaskCutterController* mask = now->maskCutter.Get();
        ASSERT_TRUE(mask->isInsideObstacle);
        EXPECT_LE(mask->CutPlanePosition.y, lowestMask + 1e-4f) << "the mask never goes back up";
        lowestMask = std::min(lowestMask, mask->CutPlanePosition.y);
        bladeRoseInside = blade->position().y > before + 0.05f && blade->position().y > 1.5f;
    }
    PersScript* cut = Current(runner);
    ASSERT_EQ(cut->bodyGeneration, 1) << "cut once, by the blade itself";
    EXPECT_TRUE(bladeRoseInside) << "the blade went down and up again";
    EXPECT_TRUE(cut->injuredB && cut->dizzyB && cut->stopToGrindB);
    EXPECT_EQ(cut->InjuriesTaken(EInjuryKind::Grind), 1);
    EXPECT_EQ(cut->InjuriesTaken(EInjuryKind::Dizzy), 1);
    EXPECT_EQ(LinesWith("cuts nothing"), 0u);
    // The body is clipped where the blade got to, at its lowest, though the blade is back up.
    const MaskCutterController* mask = cut->maskCutter.Get();
    EXPECT_NEAR(mask->CutPlanePosition.y, lowestBlade, 0.2f);
    EXPECT_LT(lowestMask, 0.5f) << "ground down to the road";
    const Material& fill = *cut->fill_SMR->sharedMaterials.front();
    const glm::vec4 pushed = *fill.FindValue(Material::PropertyToID("_PlanePosition"));
    EXPECT_NEAR(pushed.y, mask->CutPlanePosition.y, 0.05f);
    EXPECT_GT(fill.FindValue(Material::PropertyToID("_PlaneNormal"))->y, 0.9f) << "what is above is gone";
}

}  // namespace holdrun::testing
