// The finish run of a real level: the staircase, the climb, the podium and the trophy, and the
// runs a bot's finish cuts short.
#include <cmath>
#include <functional>

#include "../play/RaceFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/MeshRenderer.h"
#include "play/LevelOverride.h"
#include "play/SavedKeys.h"
#include "runner/StairsScript.h"
#include "runner/TrophyHolder.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {
namespace {

constexpr int kMeadowRun = 1;
constexpr int kRiverBend = 3;

PersScript& Player() {
    return *PersScript::playerPersScript.Get();
}

class FinishRunTest : public RaceFixture {
  protected:
    void TearDown() override {
        LevelOverride::trackIndex = -1;
        LevelOverride::startDistance = 0.0f;
        RaceFixture::TearDown();
    }

    // A level on `track` with the player starting `distance` along it, the bots far behind.
    GameManager& StartLevel(int track, float distance) {
        LevelOverride::trackIndex = track;
        LevelOverride::startDistance = distance;
        Start(SimPolicy::Hold);
        GameManager& gm = EnterGameScene();
        game = &gm;
        EXPECT_TRUE(RunUntil([&] { return game->gameStarted; }, 60 * 10));
        sim->Frame();
        return gm;
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 60 * 30) {
        for (int i = 0; i < frames; ++i) {
            if (!game || done()) return true;
            sim->Frame();
        }
        return done();
    }

    PersScript& Bot() {
        for (auto& r : game->persScripts)
            if (r && r->PlayAsBot) return *r.Get();
        ADD_FAILURE() << "no bot";
        return Player();
    }

    Handle<GameManager> game;
};

// The staircase as the level builds it: 43 steps, a colour for every seven, the first gem hidden,
// the gems on a wave, the last step not drawn, the podium at the top.
TEST_F(FinishRunTest, StaircaseIsBuiltInRainbowGroupsWithLiftedGems) {
    StartLevel(kMeadowRun, 20.0f);
    StairsScript* stairs = StairsScript::stairsScript.Get();
    ASSERT_NE(stairs, nullptr);
    ASSERT_EQ(static_cast<int>(stairs->steps.size()), 43);
    const int colours = static_cast<int>(stairs->rainbowColors.size());
    ASSERT_GE(colours, 7);
    const float templateGemY = stairs->stepGO->transform()->GetChild(0)->localPosition().y;
    const struct {
        int step;
        int colour;
    } kCases[] = {{0, 0}, {6, 0}, {7, 1}, {13, 1}, {14, 2}, {35, 5}, {41, 5}, {42, 6}};
    for (const auto& c : kCases) {
        Transform* step = stairs->steps[static_cast<size_t>(c.step)].Get();
        ASSERT_NE(step, nullptr);
        const auto* renderer = step->gameObject()->GetComponent<MeshRenderer>();
        EXPECT_EQ(renderer->sharedMaterials[0], stairs->rainbowColors[static_cast<size_t>(c.colour)])
            << "step " << c.step;
        EXPECT_EQ(step->gameObject()->GetName(),
                  std::to_string(stairs->multiplierInts[static_cast<size_t>(c.colour)]));
        EXPECT_EQ(renderer->IsEnabled(), c.step != 42) << "only the last step is not drawn";
        Transform* gem = step->GetChild(0);
        EXPECT_EQ(gem->gameObject()->activeSelf(), c.step != 0) << "the first step's gem is hidden";
        if (c.step > 0) {
            EXPECT_NEAR(gem->localPosition().y - templateGemY, std::sin(c.step / 43.0f * 30.0f) * 0.75f,
                        1e-4f)
                << "step " << c.step;
        }
    }
    // Chained: each step starts where the one before marks.
    EXPECT_NEAR(glm::distance(stairs->steps[1]->position(), stairs->steps[0]->GetChild(1)->position()), 0.0f,
                1e-4f);
    EXPECT_EQ(stairs->steps[5]->gameObject()->layer(), Layers::kSteps);
    ASSERT_TRUE(stairs->thisTrophyPanel);
    EXPECT_NEAR(glm::distance(stairs->thisTrophyPanel->transform()->position(),
                              stairs->steps[42]->GetChild(1)->position()),
                0.0f, 1e-4f);
    EXPECT_TRUE(stairs->elevator && stairs->trophyTr && stairs->trophyGlow);
}

// A whole win: the climb saves a gem a step up to 40, the elevator adds 50 more, gravity is the
// level's own until the next level loads.
TEST_F(FinishRunTest, ClimbAndElevatorPayTheirGemsAndGravityIsBackOnTheNextLevel) {
    GameManager& gm = StartLevel(kMeadowRun, 170.0f);
    ASSERT_TRUE(RunUntil([&] { return Player().runOnFinishStairsB; }));
    EXPECT_EQ(gm.earnedGemCount, 10) << "the line saves 10 before the stairs";
    EXPECT_FALSE(Player().lastStep) << "no step before the first is hit";
    EXPECT_EQ(gm.finishedPersScripts.size(), 1u) << "the climb records the player first";

    ASSERT_TRUE(RunUntil([&] { return !Player().mayStopStairRun; })) << "the podium leg begins near the top";
    EXPECT_FALSE(StairsScript::stairsScript->trophyGlow->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !Player().IsEnabled(); })) << "on the podium";
    const int stepsHit = Player().addedGemCount;
    EXPECT_GT(stepsHit, 40) << "the climb must pass the cap of saved gems";
    EXPECT_LE(stepsHit, 43);
    EXPECT_EQ(Player().gemsCollectedOnStairs, 40);
    EXPECT_EQ(gm.earnedGemCount, 10 + 40);

    ASSERT_TRUE(RunUntil([&] { return gm.win; }));
    EXPECT_EQ(gm.PlayerPlace(), 1);
    EXPECT_EQ(Player().addedGemCount, 100);
    EXPECT_EQ(gm.earnedGemCount, 10 + 40 + 50);
    EXPECT_EQ(Preferences::GetInt(keys::GemsCount, 0), 10 + 40 + 50);
    EXPECT_FLOAT_EQ(Physics::gravity().y, -20.0f);
    EXPECT_TRUE(StairsScript::stairsScript->PodiumChild("GemRainGenerator")->gameObject()->activeSelf());
    EXPECT_TRUE(StairsScript::stairsScript->PodiumChild("Podium")
                    ->gameObject()
                    ->GetComponent<MeshCollider>()
                    ->IsEnabled());
    EXPECT_EQ(StairsScript::stairsScript->trophyTr->parent(), Player().transform())
        << "the trophy rides with the body";
    Player().gameObject()->GetComponent<TrophyHolder>()->StartElevator();
    EXPECT_EQ(Preferences::GetInt(keys::GemsCount, 0), 10 + 40 + 50)
        << "a second elevator event pays nothing";
    for (int i = 0; i < 60 * 3; ++i) sim->Frame();
    EXPECT_EQ(gm.earnedGemCount, 10 + 40 + 50);
    EXPECT_EQ(gm.addGemCount, 50) << "the count-up shows the elevator's 50";
    EXPECT_EQ(gm.startGemCount, 100);

    gm.LoadNextScene();
    GameManager& next = EnterGameScene();
    EXPECT_NE(&next, &gm);
    EXPECT_EQ(Physics::gravity(), Physics::kDefaultGravity);
}

// A bot's finish stops a climb on the staircase leg only: on the last step reached, at the foot
// before any step was hit, never once the podium leg began. The climber was recorded first.
TEST_F(FinishRunTest, BotFinishingCutsTheClimbShortOnlyOnTheStaircaseLeg) {
    enum class EWhen { BeforeFirstStep, OnStaircase, OnPodiumLeg };
    for (EWhen when : {EWhen::BeforeFirstStep, EWhen::OnStaircase, EWhen::OnPodiumLeg}) {
        SCOPED_TRACE(static_cast<int>(when));
        SetUp();
        GameManager& gm = StartLevel(kMeadowRun, 180.0f);
        ASSERT_TRUE(RunUntil([&] { return Player().runOnFinishStairsB; }));
        if (when == EWhen::OnStaircase) {
            ASSERT_TRUE(RunUntil([&] { return Player().addedGemCount >= 6; }));
        }
        if (when == EWhen::OnPodiumLeg) {
            ASSERT_TRUE(RunUntil([&] { return !Player().mayStopStairRun; }));
        }
        const StairsScript& stairs = *StairsScript::stairsScript.Get();
        Transform* stopStep = when == EWhen::OnStaircase ? Player().lastStep.Get() : stairs.FirstStep();
        ASSERT_NE(stopStep, nullptr);

        Bot().Finish(true, true);
        if (when == EWhen::OnPodiumLeg) {
            EXPECT_TRUE(Player().runOnFinishStairsB) << "nothing stops the podium leg";
            ASSERT_TRUE(RunUntil([&] { return gm.win; }));
            EXPECT_EQ(Player().addedGemCount, 100) << "the run went on to the elevator";
        } else {
            EXPECT_FALSE(Player().runOnFinishStairsB);
            EXPECT_FALSE(Player().mayStopStairRun);
            EXPECT_TRUE(gm.win) << "the climber was first";
            const Transform* carrier = Player().carrier();
            const glm::vec3 want =
                stopStep->position() + glm::vec3(0.0f, 0.65f, 0.0f) + carrier->forward() * 0.45f;
            EXPECT_NEAR(glm::distance(carrier->position(), want), 0.0f, 1e-3f);
            EXPECT_FALSE(stopStep->GetChild(0)->gameObject()->activeSelf()) << "its gem is taken";
            if (when == EWhen::BeforeFirstStep) {
                EXPECT_EQ(Player().addedGemCount, 0);
            }
        }
        EXPECT_EQ(gm.PlayerPlace(), 1);
        TearDown();
    }
}

// The podium leg ends exactly on the podium's mark; the frame tick stops there and the trophy
// state takes over.
TEST_F(FinishRunTest, PodiumArrivalStopsOnTheMarkAndPicksUpTheTrophy) {
    StartLevel(kMeadowRun, 180.0f);
    ASSERT_TRUE(RunUntil([&] { return Player().runOnFinishStairsB && !Player().mayStopStairRun; }));
    const glm::vec3 mark = StairsScript::stairsScript->podiumRunTargetPos;
    EXPECT_EQ(Player().stairsRunTargetPos, mark);
    ASSERT_TRUE(RunUntil([&] { return !Player().IsEnabled(); }, 60 * 5));
    EXPECT_EQ(Player().carrier()->position(), mark);
    EXPECT_FALSE(Player().moveCamera) << "the camera holds at the top of the stairs";
    EXPECT_FALSE(game->win) << "the trophy state ends the race, not the arrival";
    const Transform* trophy = StairsScript::stairsScript->trophyTr.Get();
    ASSERT_TRUE(RunUntil([&] { return game->win; }, 60 * 4));
    EXPECT_EQ(trophy->parent(), Player().transform());
}

// The glow's shrink over the same stretch of time is the same at any frame rate.
TEST(FinishRunGlowTest, GlowShrinkDoesNotDependOnTheFrameRate) {
    auto shrink = [](float dt, int frames) {
        Engine engine;
        GameObject* carrier = engine.CreateGameObject("Carrier");
        GameObject* body = engine.CreateGameObject("Body", carrier->transform());
        auto* runner = body->AddComponent<PersScript>();
        runner->SetEnabled(false);
        runner->runOnFinishStairsB = true;
        runner->stairsRunTargetPos = {0.0f, 0.0f, 5.0f};  // halfway into the glow's range
        PersScript::playerPersScript = runner;
        GameObject* stairsGO = engine.CreateGameObject("Stairs");
        auto* stairs = stairsGO->AddComponent<StairsScript>();
        stairs->trophyGlow = engine.CreateGameObject("TrophyGlow")->transform();
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
        const float scale = stairs->trophyGlow->localScale().x;
        PersScript::playerPersScript.Reset();
        return scale;
    };
    const float at30 = shrink(1.0f / 30.0f, 6);
    const float at120 = shrink(1.0f / 120.0f, 24);
    EXPECT_LT(at30, 1.0f);
    EXPECT_NEAR(at30, at120, at30 * 1e-3f);
}

// A path that ends just past the line: a runner that does not take the stairs still reports its
// finish when the path runs out before its 8 metres.
TEST_F(FinishRunTest, FinishIsReportedWhenThePathEndsJustPastTheLine) {
    const float line = StartLevel(kRiverBend, 0.0f).finishDistance;
    float pathLength = 0.0f;
    for (float part : TrackParentScript::trackParentScript->lengths) pathLength += part;
    ASSERT_GT(pathLength, 20.0f);
    TearDown();
    SetUp();
    GameManager& gm = StartLevel(kRiverBend, line - 6.0f);
    // The line moved to 0.2 m before the path's end, for every runner.
    for (auto& r : gm.persScripts)
        if (r) r->finishDistance = pathLength - 0.2f;
    ASSERT_TRUE(RunUntil(
        [&] {
            Player().endGameB1 = false;  // what a bot inside 20 m of the line does: no stairs
            return Player().levelFinishedB;
        },
        60 * 5));
    EXPECT_FALSE(Player().endGameB2);
    ASSERT_TRUE(RunUntil([&] { return gm.win || gm.lose; }, 60 * 5)) << "the player stood at the path's end";
    EXPECT_TRUE(gm.win);
    EXPECT_LT(Player().overallDistance, pathLength + 8.0f - 0.2f) << "reported before its 8 m run-out";
}

}  // namespace
}  // namespace holdrun::testing
