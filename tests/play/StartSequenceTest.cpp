// How a level opens, over real frames of the game scene: the runners' line-up a session's first
// level may show before the level is loaded afresh, and the bots' entrance a restarted race may
// open with before its count-down.
#include <cmath>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "economy/SkinManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "play/EnemyLoadScreen.h"
#include "play/SavedKeys.h"
#include "track/PlayersParentScript.h"

namespace holdrun::testing {
namespace {

constexpr float kStep = SimRunner::kFrameStep;

int FramesOf(float seconds) {
    return static_cast<int>(std::lround(seconds / kStep));
}

class StartSequenceTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        GameManager::_enemyLoadScreenShown = false;
    }
    void TearDown() override {
        Scenes::enemyLoadScreen = false;
        Scenes::cameraAnimations = false;
        Log::SetSink(nullptr);
        RaceFixture::TearDown();
    }
    void CatchLog() {
        Log::SetMinLevel(ELogLevel::Warning);
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    int LinesWith(std::string_view tag) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(tag) != std::string::npos;
        return n;
    }

    // The line-up's models by lane, each watched for the frame it appears on.
    struct Model {
        Handle<GameObject> object;
        int shownAt = -1;
        glm::vec3 shownPos{0.0f};
    };

    // Runs the line-up's scene to its end; returns the frame on which the level was loaded again.
    int RunLineUp(GameManager& gm, std::vector<Model>& models) {
        EnemyLoadScreen& screen = *gm.enemyLoadScreen;
        for (int lane = 0; lane < screen.persParent->childCount(); ++lane)
            models.push_back({screen.persParent->GetChild(lane)->gameObject()});
        const int loads = sim->engine().sceneLoadCount();
        for (int frame = 1; frame < 600; ++frame) {
            sim->Frame();
            if (sim->engine().sceneLoadCount() != loads) return frame;
            EXPECT_FALSE(gm.gameStarted) << "the race started under the line-up";
            for (Model& m : models)
                if (m.object && m.shownAt < 0 && m.object->activeSelf()) {
                    m.shownAt = frame;
                    m.shownPos = m.object->transform()->position();
                }
        }
        ADD_FAILURE() << "the line-up never loaded the level";
        return -1;
    }

    std::vector<std::string> lines;
};

TEST_F(StartSequenceTest, TheLineUpPlacesTheRunnersInTurnThenLoadsTheLevelThatThenPlays) {
    Scenes::enemyLoadScreen = true;
    Start(SimPolicy::Release);
    GameManager& first = EnterGameScene();
    ASSERT_TRUE(first.enemyLoadScreen);
    EnemyLoadScreen& screen = *first.enemyLoadScreen;
    ASSERT_TRUE(first.enemyLoadScreenB);
    ASSERT_EQ(screen.persesTimes.size(), 3u);
    const std::vector<float> times = screen.persesTimes;
    const float end = screen.EndTime();  // the screen goes with its scene
    std::vector<glm::vec3> places;
    for (int lane = 0; lane < 3; ++lane) places.push_back(screen.placesForPerses->GetChild(lane)->position());
    // The player steps on in the skin it races in.
    const auto* fill =
        screen.persParent->GetChild(1)->Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(fill && SkinManager::skinManager);
    EXPECT_EQ(fill->sharedMaterials.front(), SkinManager::skinManager->playerRefMaterial);
    for (const Handle<GameObject>& covered : screen.coveredObjects)
        EXPECT_FALSE(covered->activeSelf()) << covered->GetName() << " shows through the line-up";

    std::vector<Model> models;
    const int loadedAt = RunLineUp(first, models);
    ASSERT_EQ(models.size(), 3u);
    int last = 0;
    for (size_t lane = 0; lane < 3; ++lane) {
        SCOPED_TRACE(models[lane].object ? models[lane].object->GetName() : std::string("gone"));
        // Entered on its frame, one either way for the frame the screen went up on.
        EXPECT_NEAR(models[lane].shownAt, FramesOf(times[lane]), 1);
        EXPECT_LT(glm::distance(models[lane].shownPos, places[lane]), 1e-4f) << "stands at its place";
        last = std::max(last, models[lane].shownAt);
    }
    EXPECT_LT(models[1].shownAt, models[0].shownAt) << "the player steps on first";
    EXPECT_LT(models[0].shownAt, models[2].shownAt) << "then the left bot, then the right one";
    EXPECT_GT(loadedAt, last) << "the level is loaded after the last runner is on";
    EXPECT_NEAR(loadedAt, FramesOf(end), 2);

    // The level it loaded opens as usual (the camera intro, then the first touch) and plays.
    GameManager& race = EnterGameScene();
    EXPECT_FALSE(race.enemyLoadScreenB);
    EXPECT_FALSE(race.enemyLoadScreen) << "a session shows the line-up once";
    EXPECT_TRUE(race.startCameraMove);
    Handle<GameManager> h(&race);
    for (int i = 0; i < 60 * 10 && h && !h->gameStarted; ++i) sim->Frame();
    EXPECT_TRUE(h && h->gameStarted) << "the race starts after the line-up";
}

TEST_F(StartSequenceTest, AMissingModelOrPlaceIsSaidOnceAndTheLineUpGoesOn) {
    struct Case {
        const char* what;
        bool removeModel;
    };
    for (const Case c : {Case{"a missing model", true}, Case{"a missing place", false}}) {
        SCOPED_TRACE(c.what);
        GameManager::_enemyLoadScreenShown = false;
        lines.clear();
        CatchLog();
        Scenes::enemyLoadScreen = true;
        Start(SimPolicy::Release);
        GameManager& gm = EnterGameScene();
        ASSERT_TRUE(gm.enemyLoadScreen);
        EnemyLoadScreen& screen = *gm.enemyLoadScreen;
        // The left bot's, before its time.
        Transform* gone =
            c.removeModel ? screen.persParent->GetChild(0) : screen.placesForPerses->GetChild(0);
        const glm::vec3 stays = screen.persParent->GetChild(0)->position();
        sim->engine().DestroyImmediate(gone->gameObject());

        std::vector<Model> models;
        EXPECT_GT(RunLineUp(gm, models), 0) << "never stuck";
        EXPECT_EQ(LinesWith("[LoadScreen]"), 1);
        for (const Model& m : models) {
            if (m.object) {
                EXPECT_GE(m.shownAt, 0) << m.object->GetName() << " still steps on";
            }
        }
        if (!c.removeModel) {
            EXPECT_EQ(models[0].shownPos, stays) << "shown where it stood";
        }
        EXPECT_FALSE(EnterGameScene().enemyLoadScreenB);
        sim.reset();
    }
}

// A restarted race: with the entrance the bots walk on one after the other, the count-down comes
// after them, and a touch held all along starts the race only at GO; without it, as before.
TEST_F(StartSequenceTest, ARestartedRaceOpensWithTheEntranceOnlyWhenAsked) {
    struct Case {
        bool cameraAnimations;
        float leftOn, rightOn, countOn;  // seconds into the level; < 0: there from the start
    };
    for (const Case c : {Case{false, -1.0f, -1.0f, 0.0f}, Case{true, 1.3f, 1.7f, 3.4f}}) {
        SCOPED_TRACE(c.cameraAnimations ? "entrance" : "no entrance");
        Scenes::cameraAnimations = c.cameraAnimations;
        Preferences::SetInt(keys::QuickStart, 1);
        Start(SimPolicy::Hold);
        GameManager& gm = EnterGameScene();
        Handle<GameManager> h(&gm);
        PlayersParentScript& roster = *gm.playersParentScript;
        auto shown = [&](int index) {
            return roster.persScripts[static_cast<size_t>(index)]->carrier()->gameObject()->activeSelf();
        };
        int leftAt = shown(1) ? 0 : -1, rightAt = shown(2) ? 0 : -1, countAt = -1, startAt = -1;
        for (int frame = 1; frame < 60 * 10 && h && startAt < 0; ++frame) {
            if (countAt < 0 && gm.startSplashScreenFast321GO->activeSelf()) countAt = frame - 1;
            if (leftAt < 0 && shown(1)) leftAt = frame - 1;
            if (rightAt < 0 && shown(2)) rightAt = frame - 1;
            if (gm.gameStarted) startAt = frame - 1;
            sim->Frame();
        }
        EXPECT_NEAR(leftAt, c.leftOn < 0 ? 0 : FramesOf(c.leftOn), 2);
        EXPECT_NEAR(rightAt, c.rightOn < 0 ? 0 : FramesOf(c.rightOn), 2);
        EXPECT_NEAR(countAt, FramesOf(c.countOn), 2);
        EXPECT_NEAR(startAt, FramesOf(c.countOn + 2.5f), 2) << "held all along, the race starts at GO";
        sim.reset();
    }
}

}  // namespace
}  // namespace holdrun::testing
