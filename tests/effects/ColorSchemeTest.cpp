/*
 * Drives the color scheme component through three hand-built environments, the environment reader
 * through small JSON documents, and a full game scene through the loaded content table. The
 * component copies the chosen environment into shared reference materials, so the tests read
 * those, the global fog settings and the scenery's active flags to learn what is shown. A
 * component test sets cycledLevel, calls ForceStart, and then ticks the engine or asks for a
 * change. In the game scene the track has to be up before its path meshes can be compared.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../play/RaceFixture.h"
#include "effects/ColorScheme.h"
#include "effects/EnvironmentTable.h"
#include "platform/anim/SplineMesh.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/DataReader.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/RenderSettings.h"
#include "play/LevelOverride.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

// Sixty ticks make one second, so 15 frames advance a one-second change by a quarter.
constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<Material> Mat(const glm::vec4& c) {
    auto m = std::make_shared<Material>("Holdrun/Lit");
    m->SetMainColor(c);
    return m;
}

std::shared_ptr<Material> Water(float alpha) {
    auto m = std::make_shared<Material>("Holdrun/Transparent");
    m->SetColor("_DepthGradientShallow", glm::vec4(0.2f, 0.6f, 0.8f, alpha));
    m->SetColor("_DepthGradientDeep", glm::vec4(0.1f, 0.3f, 0.6f, alpha));
    m->SetColor("_FoamColor", glm::vec4(1.0f, 1.0f, 1.0f, alpha));
    return m;
}

// Three environments told apart by their floor's red channel (0.1, 0.2, 0.3); the second has no water.
struct SchemeFixture : ::testing::Test {
    Engine engine;
    ColorScheme* scheme = nullptr;
    MeshRenderer* water = nullptr;
    std::vector<GameObject*> scenery;

    void SetUp() override {
        Log::SetMinLevel(ELogLevel::Error);
        Log::ResetOnce();
        GameObject* go = engine.CreateGameObject("Color Scheme");
        scheme = go->AddComponent<ColorScheme>();
        scheme->refMaterialFloor = Mat(glm::vec4(0.0f));
        scheme->refMaterialSky = Mat(glm::vec4(0.0f));
        // The reference water starts at alpha 1.0 and the reference floor black, unlike the
        // environments' 0.8 and reds, so a test can tell whether the scheme has written to them.
        scheme->refMaterialWater = Water(1.0f);
        scheme->refMaterialBlade_1 = Mat(glm::vec4(0.0f));
        scheme->refMaterialBlade_2 = Mat(glm::vec4(0.0f));
        scheme->refMaterialObstacle_1 = Mat(glm::vec4(0.0f));
        scheme->refMaterialObstacle_2 = Mat(glm::vec4(0.0f));
        scheme->fogPlaneMaterial = Mat(glm::vec4(1.0f));
        water = engine.CreateGameObject("Water")->AddComponent<MeshRenderer>();
        scheme->refRendererWater = water;
        for (int i = 0; i < 3; ++i) {
            const glm::vec4 c(0.1f * (i + 1), 0.0f, 0.0f, 1.0f);
            scheme->materialFloor.push_back(Mat(c));
            scheme->materialSky.push_back(Mat(c));
            scheme->materialWater.push_back(i == 1 ? nullptr : Water(0.8f));
            scheme->colorFog.push_back(c);
            scheme->fogDistances.push_back({10.0f * (i + 1), 100.0f * (i + 1)});
            scheme->bladeMaterials.push_back({true, Mat(c), Mat(c)});
            scheme->obstacle_1_Materials.push_back(Mat(c));
            scheme->obstacle_2_Materials.push_back(Mat(c));
            scheme->trackUVRotations.push_back(90 * i);
            scenery.push_back(engine.CreateGameObject("Scenery " + std::to_string(i)));
            scheme->enviroments.emplace_back(scenery.back());
        }
        // Block i of levels uses entry i, so block 0 is environment 2. The order differs from the
        // indices, so mixing up block and environment fails the tests.
        scheme->settingsOrder = {2, 0, 1};
    }
    int Shown() const {
        // Red 0.3 reads as round(3.0) - 1 = environment 2; rounding absorbs float error, and a
        // floor not yet dressed gives -1.
        return static_cast<int>(std::lround(scheme->refMaterialFloor->color().r * 10.0f)) - 1;
    }
    float Transparency() const { return scheme->fogPlaneMaterial->GetFloat("_Transparency"); }
    float WaterAlpha() const { return scheme->refMaterialWater->GetColor("_FoamColor").a; }
};

// The block is (level - 1) / 20 in whole numbers: level 20 is block 0, environment 2, and level 21
// is block 1, environment 0. Level 61 would be block 3, past the three entries, and keeps the
// last; level 0 takes the first.
TEST_F(SchemeFixture, LevelBlocksOfTwentyChooseTheEnvironmentAndPastTheEndKeepTheLast) {
    const struct {
        int level, env;
    } cases[] = {{1, 2}, {20, 2}, {21, 0}, {40, 0}, {41, 1}, {60, 1}, {61, 1}, {500, 1}, {0, 2}};
    for (const auto& c : cases) {
        scheme->cycledLevel = c.level;
        scheme->ForceStart();
        EXPECT_EQ(scheme->firstEnv, c.env) << "level " << c.level;
        EXPECT_EQ(scheme->secondEnv, c.env) << "the forced start's change target is its own environment";
        EXPECT_EQ(Shown(), c.env) << "level " << c.level;
        EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 10.0f * (c.env + 1));
        EXPECT_FLOAT_EQ(scheme->refMaterialBlade_1->color().r, 0.1f * (c.env + 1));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(scenery[static_cast<size_t>(i)]->activeSelf(), i == c.env);
        EXPECT_EQ(water->IsEnabled(), c.env != 1) << "an environment without water hides the water";
    }
    EXPECT_EQ(ColorScheme::instance.Get(), scheme);
}

TEST_F(SchemeFixture, AForcedStartOnAWateredEnvironmentKeepsItsWaterWhole) {
    // Without the second environment set to the first, it would still point at environment 0
    // and a level on environment 2 would fade toward it on the first frame.
    scheme->secondEnv = 1;
    scheme->cycledLevel = 1;
    scheme->ForceStart();
    // With the target equal to the current environment nothing may fade, so after ten ticks the
    // alpha is still the environment's own 0.8.
    for (int i = 0; i < 10; ++i) engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(WaterAlpha(), 0.8f);
    EXPECT_TRUE(water->IsEnabled());
}

TEST_F(SchemeFixture, ATimedChangeToADryEnvironmentFadesOnlyTheWaterAndTheFogPlane) {
    scheme->cycledLevel = 1;  // environment 2, watered
    scheme->ForceStart();
    scheme->StartSettingChange(1, 1.0f);
    const struct {
        int frames;
        float ratio;
    } steps[] = {{15, 0.25f}, {15, 0.5f}, {30, 1.0f}, {30, 1.0f}};
    // The steps run on from one another: 15, 30, 60 and 90 frames since the start. The last lies
    // half a second past the end and shows that the ratio stops at 1.
    for (const auto& s : steps) {
        for (int i = 0; i < s.frames; ++i) engine.Tick(kFrame);
        EXPECT_NEAR(scheme->settingRatio, s.ratio, 0.02f);
        // A quarter of the way the foam is at 0.8 * 0.75 = 0.6 and the fog plane at 0.33 * 0.25 =
        // 0.0825. The 0.02 tolerance covers about one frame of a one-second change.
        EXPECT_NEAR(WaterAlpha(), 0.8f * (1.0f - s.ratio), 0.02f) << "the foam fades out";
        EXPECT_NEAR(scheme->refMaterialWater->GetColor("_DepthGradientShallow").a, 0.8f * (1.0f - s.ratio),
                    0.02f);
        EXPECT_NEAR(Transparency(), 0.33f * s.ratio, 0.01f) << "the fog plane rises";
        EXPECT_EQ(Shown(), 2) << "the floor stays on the first environment";
        EXPECT_FLOAT_EQ(scheme->refMaterialObstacle_2->color().r, 0.3f);
        EXPECT_FLOAT_EQ(RenderSettings::fogColor.r, 0.3f);
        EXPECT_TRUE(scenery[2]->activeSelf());
    }
}

TEST_F(SchemeFixture, AnImmediateChangeTowardWaterShowsItAtOnce) {
    scheme->cycledLevel = 41;  // environment 1, dry
    scheme->ForceStart();
    EXPECT_FALSE(water->IsEnabled());
    EXPECT_FLOAT_EQ(Transparency(), 0.33f);
    scheme->ChangeSettingImmediatly(0);
    EXPECT_TRUE(water->IsEnabled());
    EXPECT_FLOAT_EQ(WaterAlpha(), 0.8f);
    EXPECT_FLOAT_EQ(Transparency(), 0.0f);
    // The floor stays on the starting environment here too; the immediate change takes the water
    // and the fog plane to their end state.
    EXPECT_EQ(Shown(), 1);
}

// With no list, the two watered environments are candidates; in {1, 2} just 2 remains. The list
// {1} has no watered entry, so the level's own choice stands, and level 1 gives environment 2.
TEST_F(SchemeFixture, TheRandomEnvironmentWantsWaterAndEndsWhenNoCandidateHasIt) {
    const struct {
        std::vector<int> list;
        std::vector<int> allowed;
    } cases[] = {{{}, {0, 2}}, {{1, 2}, {2}}, {{1}, {2}}};
    for (const auto& c : cases) {
        // Set again per case so that the next tick makes the first-update draw afresh on the same
        // component.
        scheme->firstUpdate = true;
        scheme->setRandomSettingOnStart = true;
        scheme->setRandomSettingFromListOnStart = !c.list.empty();
        scheme->randomSettingsList = c.list;
        scheme->cycledLevel = 1;
        scheme->ForceStart();
        engine.Tick(kFrame);  // bounded: a list of only dry environments returns instead of hanging
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), scheme->firstEnv), c.allowed.end())
            << "list of " << c.list.size();
        EXPECT_EQ(scheme->secondEnv, scheme->firstEnv);
    }
}

TEST(EnvironmentTableTest, ProblemsNameTheFieldAndReadAsTheFirstEnvironment) {
    // A complete environment apart from its floor: nullptr leaves the key out, and a bad color
    // string stays in for the reader to reject. The null water is what makes hasWater false.
    const auto env = [](const char* floor) {
        nlohmann::json e = {{"name", "E"},
                            {"sky", {{"top", "#000000"}, {"horizon", "#000000"}}},
                            {"water", nullptr},
                            {"fog", {{"color", "#000000"}, {"start", 1}, {"end", 2}}},
                            {"blades", {{"blade1", "#000000"}, {"blade2", "#000000"}}},
                            {"obstacle1", {{"color", "#000000"}}},
                            {"obstacle2", {{"color", "#000000"}}}};
        if (floor) e["floor"] = {{"color", floor}};
        return e;
    };
    const struct {
        nlohmann::json root;
        const char* field;  // empty: no problem
    } cases[] = {
        {{{"environments", {env("#102030"), env("#405060")}}, {"settingsOrder", {1, 0}}}, ""},
        {{{"environments", {env("#102030"), env(nullptr)}}, {"settingsOrder", {1}}}, "environments[1].floor"},
        {{{"environments", {env("#102030"), env("#12345")}}, {"settingsOrder", {1}}},
         "environments[1].floor.color"},
        {{{"environments", {env("#102030")}}, {"settingsOrder", nlohmann::json::array()}}, "settingsOrder"},
        {{{"environments", {env("#102030")}}, {"settingsOrder", {3}}}, "settingsOrder[0]"},
    };
    for (const auto& c : cases) {
        DataReader reader;
        ASSERT_TRUE(reader.Parse(c.root.dump(), "environments.json"));
        const EnvironmentTable t = EnvironmentTable::Read(reader.Root());
        // Holds for the empty order as well: the reader puts something usable in its place, so a
        // level lookup has an entry to take.
        ASSERT_FALSE(t.settingsOrder.empty());
        if (!*c.field) {
            EXPECT_TRUE(reader.Errors().empty()) << reader.Errors().front();
            EXPECT_FALSE(t.environments[0].hasWater);
            EXPECT_NEAR(t.environments[1].floorColor.g, 0x50 / 255.0f, 1e-6f);
            continue;
        }
        ASSERT_FALSE(reader.Errors().empty()) << c.field;
        EXPECT_NE(reader.Errors().front().find(std::string("environments.json: ") + c.field),
                  std::string::npos)
            << reader.Errors().front();
        // Red 0x10 comes from #102030, the first environment. In the two broken second
        // environments it replaces the missing or five-digit floor; in the single-environment
        // cases the last is the first.
        EXPECT_NEAR(t.environments.back().floorColor.r, 0x10 / 255.0f, 1e-6f)
            << "read as the first environment";
        // An index such as 3 with one environment must not survive, as it would read outside the
        // list.
        for (int i : t.settingsOrder) EXPECT_LT(i, static_cast<int>(t.environments.size()));
    }
}

class GameSceneLooksTest : public testing::RaceFixture {
  protected:
    void TearDown() override {
        // The override is a static that outlives the test; -1 means no choice, so later tests go
        // back to the level's block.
        LevelOverride::environment = -1;
        RaceFixture::TearDown();
    }
};

// The level's block, or a tester's choice over it, dresses the whole level once its track is up:
// floor, fog, the floor texture's turn on every path mesh, and the scenery.
TEST_F(GameSceneLooksTest, TheGameSceneDressesItsLevelInTheEnvironmentOfItsBlockOrTheOneChosen) {
    const EnvironmentTable& table = ContentLibrary::Environments();
    ASSERT_GE(table.environments.size(), 2u);
    const int chosen[] = {-1, static_cast<int>(table.environments.size()) - 1};
    for (int choice : chosen) {
        SCOPED_TRACE(choice);
        LevelOverride::environment = choice;
        Start(SimPolicy::Hold);
        GameManager& gm = EnterGameScene();
        ColorScheme* scheme = gm.colorScheme.Get();
        ASSERT_NE(scheme, nullptr);
        scheme->setRandomSettingOnStart = true;  // a tester's choice is not drawn over
        // The dressing waits for the track, so a few frames pass before the colors and path meshes
        // are read.
        for (int i = 0; i < 10; ++i) sim->Frame();
        const int env = choice >= 0 ? choice : table.settingsOrder[0];
        EXPECT_EQ(scheme->firstEnv, env) << "the first cycle's levels are in the first block";
        const EnvironmentLook& look = table.environments[static_cast<size_t>(env)];
        EXPECT_EQ(scheme->refMaterialFloor->color(), look.floorColor);
        EXPECT_EQ(RenderSettings::fogColor, look.fogColor);
        const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
        ASSERT_TRUE(track && track->trackIsReady);
        ASSERT_FALSE(track->splineMeshes.empty());
        for (const auto& h : track->splineMeshes)
            for (const SplineMesh::Channel& c : h.Get()->channels)
                EXPECT_FLOAT_EQ(c.uvRotation, static_cast<float>(look.trackUVRotation));
        for (size_t i = 0; i < scheme->enviroments.size(); ++i)
            EXPECT_EQ(scheme->enviroments[i].Get()->activeSelf(), static_cast<int>(i) == env) << i;
        // Ends this run before the loop starts another; scheme, track and gm belong to it and must
        // not be used from here.
        sim.reset();
    }
}

}  // namespace
}  // namespace holdrun
