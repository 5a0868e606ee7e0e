// The cut mask: it follows a grinder down and never back up, and hides the accessories on the
// side of the cut the body lost.
#include "CutFixture.h"
#include "platform/scene/LineRenderer.h"
#include "slicing/CuttedTrailScript.h"
#include "track/ObstacleScript.h"
#include "track/ObstacleStateHandler.h"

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
