#include <vector>

#include "RaceFixture.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/physics/Collider.h"
#include "track/StartSaverScript.h"

namespace holdrun::testing {
namespace {

using RunnerRaceTest = RaceFixture;

PersScript& Player() {
    return *PersScript::playerPersScript.Get();
}

GameManager& RunUntilRaceStarts(SimRunner& sim) {
    for (int i = 0; i < 60 * 10; ++i) {
        sim.Frame();
        if (GameManager* gm = GameManager::gameManager.Get(); gm && gm->gameStarted) return *gm;
    }
    ADD_FAILURE() << "the race never started";
    return *GameManager::gameManager.Get();
}

TEST_F(RunnerRaceTest, HoldToRunRampsUpAndReleaseRampsDown) {
    Start(SimPolicy::Hold);
    GameManager& gm = RunUntilRaceStarts(*sim);
    ASSERT_TRUE(gm.gameStarted);
    sim->Frame();  // the runners join the track on their first frame
    PersScript& p = Player();
    const float dt = SimRunner::kFrameStep;
    // Stored tuning: "Max Speed" 120, "Acceleration" 50, "Deceleration" 100 (tenths).
    EXPECT_FLOAT_EQ(p.maxSpeed, 12.0f);
    EXPECT_FLOAT_EQ(p.accelerationSpeed, 5.0f);
    EXPECT_FLOAT_EQ(p.decelerationSpeed, 10.0f);
    EXPECT_TRUE(p.mouseHolded) << "the player is running when the race starts";

    // Held: the ratio climbs by acceleration x frame time up to 1; speed follows from standstill.
    float lastRatio = p.speedRatio;
    float lastSpeed = p.thisSpeed;
    for (int i = 0; i < 20; ++i) {
        sim->Frame();
        EXPECT_NEAR(p.speedRatio, std::min(1.0f, lastRatio + 5.0f * dt), 1e-4f);
        EXPECT_GE(p.thisSpeed, lastSpeed);
        lastRatio = p.speedRatio;
        lastSpeed = p.thisSpeed;
    }
    EXPECT_FLOAT_EQ(p.speedRatio, 1.0f);
    EXPECT_NEAR(p.thisSpeed, p.targetSpeed * p.targetSpeedMultiplier, 1e-4f);
    EXPECT_FLOAT_EQ(p.thisMinSpeed, p.minSpeed) << "once running, the minimum speed applies";

    // Released: the ratio falls by deceleration x frame time; speed is target x curve, no multiplier.
    p.targetSpeedMultiplier = 1.5f;
    Input::QueuePointer(false, {540.0f, 500.0f});
    sim->Frame();
    EXPECT_FALSE(p.mouseHolded);
    EXPECT_NEAR(p.speedRatio, 1.0f - 10.0f * dt, 1e-4f);
    EXPECT_NEAR(p.thisSpeed, p.targetSpeed * p.speedRatio, 1e-3f);
    for (int i = 0; i < 10; ++i) sim->Frame();
    EXPECT_FLOAT_EQ(p.speedRatio, 0.0f);
    EXPECT_FLOAT_EQ(p.thisSpeed, 0.0f);
    const float stoppedAt = p.overallDistance;
    for (int i = 0; i < 30; ++i) sim->Frame();
    EXPECT_FLOAT_EQ(p.overallDistance, stoppedAt) << "a released runner stands still";

    // Holding again starts the runner once more; distance grows by speed x frame time.
    Input::QueuePointer(true, {540.0f, 500.0f});
    for (int i = 0; i < 30; ++i) sim->Frame();
    EXPECT_TRUE(p.mouseHolded);
    const float before = p.overallDistance;
    const float speed = p.thisSpeed;
    sim->Frame();
    EXPECT_NEAR(p.overallDistance - before, speed * dt, 1e-3f);
}

TEST_F(RunnerRaceTest, TheStartPlatformHandsOverToItsBoxOnceThePlayerIsUnderWay) {
    Start(SimPolicy::Hold);
    RunUntilRaceStarts(*sim);
    StartSaverScript* saver = sim->engine().FindObjectOfType<StartSaverScript>();
    ASSERT_NE(saver, nullptr);
    const Handle<Collider> box = saver->collider, exact = saver->startPlaneMeshCollider;
    ASSERT_TRUE(box && exact);
    bool handedOver = false;
    for (int i = 0; i < 60 * 10 && !handedOver; ++i) {
        sim->Frame();
        EXPECT_EQ(exact->IsEnabled(), !box->IsEnabled());
        if (Player().overallDistance <= StartSaverScript::kHandOverDistance) {
            EXPECT_TRUE(exact->IsEnabled()) << "at " << Player().overallDistance << " m";
        }
        handedOver = box->IsEnabled();
    }
    EXPECT_TRUE(handedOver);
    EXPECT_GT(Player().overallDistance, StartSaverScript::kHandOverDistance);
    EXPECT_FALSE(saver->IsEnabled()) << "its work is done";
}

TEST_F(RunnerRaceTest, ALabelMarkedToGoOffIsHiddenAsTheRaceStartsAndTheOthersStay) {
    Start(SimPolicy::Hold);
    GameManager& gm = EnterGameScene();
    ASSERT_EQ(gm.persScripts.size(), 3u);
    // Lane order: left bot, player, right bot; the right bot and the player lose their labels.
    const bool goes[] = {false, true, true};
    std::vector<Handle<GameObject>> labels;
    for (size_t lane = 0; lane < 3; ++lane) {
        PersScript& r = *gm.persScripts[lane].Get();
        r.switchIndicationOffOnPlay = goes[lane];
        Transform* label = r.carrier()->Find("PlayerIndication");
        ASSERT_NE(label, nullptr) << r.persName;
        label->gameObject()->SetActive(true);
        labels.emplace_back(label->gameObject());
    }
    RunUntilRaceStarts(*sim);
    sim->Frame();
    for (size_t lane = 0; lane < 3; ++lane)
        EXPECT_NE(labels[lane]->activeSelf(), goes[lane]) << "lane " << lane;
}

TEST_F(RunnerRaceTest, BotCrossingFirstMakesThePlayerLoseAtOnce) {
    // The player stands at the start: obstacles that knock runners down cannot let it win.
    Start(SimPolicy::Release);
    GameManager& gm = RunUntilRaceStarts(*sim);
    Handle<GameManager> h(&gm);
    float factor = 1.4f;
    for (auto& r : gm.persScripts)
        if (r && r->PlayAsBot) {
            r->targetSpeedMultiplier = factor;
            factor -= 0.1f;
        }
    PersScript* firstBot = nullptr;
    for (int i = 0; i < 60 * 120 && h && !firstBot; ++i) {
        sim->Frame();
        for (auto& r : h->persScripts)
            if (r && r->PlayAsBot && r->levelFinishedB) firstBot = r.Get();
    }
    ASSERT_NE(firstBot, nullptr);
    EXPECT_TRUE(h->lose) << "lost at the end of the frame the bot crossed the line";
    EXPECT_FALSE(Player().levelFinishedB);
    EXPECT_TRUE(Player().losedInAdvance);
    EXPECT_TRUE(h->finishersNames.empty()) << "before any runner reported its finish";
    EXPECT_FALSE(Player().IsEnabled());
    // The bot still runs out its last 8 metres and is reported first.
    for (int i = 0; i < 120; ++i) sim->Frame();
    ASSERT_FALSE(h->finishersNames.empty());
    EXPECT_EQ(h->finishersNames.front(), firstBot->persName);
    EXPECT_FALSE(h->win);
}

// A bot crossing the line while the player climbs the finish stairs ends the climb, and the race
// with it: the player crossed first, so it wins there and then.
TEST_F(RunnerRaceTest, ABotFinishingDuringThePlayersClimbEndsTheRace) {
    Start(SimPolicy::Hold);
    GameManager& gm = RunUntilRaceStarts(*sim);
    Handle<GameManager> h(&gm);
    SlowBots(gm, 0.8f);
    for (int i = 0; i < 60 * 120 && h && !Player().runOnFinishStairsB; ++i) sim->Frame();
    ASSERT_TRUE(Player().runOnFinishStairsB) << "the player should reach the stairs ahead of slowed bots";
    ASSERT_FALSE(h->win);
    for (auto& r : h->persScripts)
        if (r && r->PlayAsBot) r->SetNewOverallDistanceImmediately(h->finishDistance + 20.0f);
    for (int i = 0; i < 30 && !h->win && !h->lose; ++i) sim->Frame();
    EXPECT_TRUE(h->win);
    EXPECT_FALSE(Player().runOnFinishStairsB);
    EXPECT_FALSE(Player().mayStopStairRun);
}

TEST_F(RunnerRaceTest, SimulatorRunsAreReproducible) {
    std::vector<std::string> first, second;
    for (auto* out : {&first, &second}) {
        SetUp();
        Start(SimPolicy::Tap, 11);
        for (int i = 0; i < 3; ++i) out->push_back(sim->PlayLevel().ToJson());
        sim.reset();
    }
    EXPECT_EQ(first, second);
    for (const std::string& line : first) EXPECT_EQ(line.find("\"stuck\""), std::string::npos) << line;
}

}  // namespace
}  // namespace holdrun::testing
