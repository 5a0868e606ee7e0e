// A runner whose body is replaced by a copy mid-race, as the cut does (the body copied under the
// same carrier, the original hidden and destroyed), is the same runner: the places, the finish
// order and the result of the race are those of the race without the copy.
#include <functional>

#include "RaceFixture.h"
#include "camera/CameraSetterManager.h"
#include "track/PlayersParentScript.h"

namespace holdrun::testing {
namespace {

enum class EWhose { Leader, Player, Last };

// Replaces one runner's body at the given race frames, from inside a frame as a blade would. It
// does so late in the frame, once every runner has moved: a body replaced before its runner's
// update would sit that frame out, as a newly made behaviour starts on the next frame. The copy
// takes its original's places in the tick order, so it reads the obstacles' timing and the other
// runners at the same point of the frame as the original did.
struct BodySwapper : ComponentOf<BodySwapper> {
    EWhose whose = EWhose::Leader;
    std::vector<int> atFrames;
    int frame = 0;
    std::vector<Handle<PersScript>> copies;
    std::vector<Handle<PersScript>> originals;

    void LateUpdate() override {
        ++frame;
        if (std::find(atFrames.begin(), atFrames.end(), frame) == atFrames.end()) return;
        PersScript* runner = Pick();
        ASSERT_NE(runner, nullptr);
        runner->isClone = true;
        GameObject* body = runner->gameObject();
        GameObject* copy = Engine::Get().Instantiate(*body, runner->carrier());
        Engine::Get().TakeTickPlaces(*copy, *body);
        body->SetActive(false);
        Engine::Get().Destroy(body);
        originals.emplace_back(runner);
        copies.emplace_back(copy->GetComponent<PersScript>());
    }

    PersScript* Pick() const {
        PersScript* pick = nullptr;
        for (const RunnerRef& r : GameManager::gameManager->persScripts) {
            PersScript* p = r.Get();
            if (!p) continue;
            const bool better = whose == EWhose::Player ? p->isPlayer
                                : whose == EWhose::Leader
                                    ? !pick || p->overallDistance > pick->overallDistance
                                    : !pick || p->overallDistance < pick->overallDistance;
            if (better) pick = p;
        }
        return pick;
    }
};

class RunnerIdentityTest : public RaceFixture {
  protected:
    // Each race from a fresh store, so the saved progress of one does not change the next.
    SimLevelResult Play(const std::function<void(GameManager&)>& onRaceStart) {
        sim.reset();
        SetUp();
        Start(SimPolicy::Hold, 7);
        sim->onRaceStart = onRaceStart;
        return sim->PlayLevel();
    }
};

struct SwapCase {
    const char* name;
    EWhose whose;
    std::vector<int> atFrames;
};

}  // namespace

TEST_F(RunnerIdentityTest, ACopiedBodyLeavesPlacesOrderAndResultAsTheyWere) {
    const SimLevelResult baseline = Play(nullptr);
    ASSERT_FALSE(baseline.stuck);
    ASSERT_EQ(baseline.finishOrder.size(), 3u);

    const SwapCase cases[] = {
        {"the leader", EWhose::Leader, {240}},
        {"the player", EWhose::Player, {300}},
        {"the last runner", EWhose::Last, {360}},
        {"the leader, twice", EWhose::Leader, {120, 480}},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Handle<BodySwapper> swapper;
        const SimLevelResult r = Play([&](GameManager&) {
            BodySwapper* s = Engine::Get().CreateGameObject("swapper")->AddComponent<BodySwapper>();
            s->whose = c.whose;
            s->atFrames = c.atFrames;
            swapper = s;
        });
        ASSERT_FALSE(r.stuck);
        EXPECT_EQ(r.result, baseline.result);
        EXPECT_EQ(r.place, baseline.place);
        EXPECT_EQ(r.finishOrder, baseline.finishOrder);
        EXPECT_FLOAT_EQ(r.raceSeconds, baseline.raceSeconds);
        EXPECT_EQ(r.frames, baseline.frames);
    }
}

TEST_F(RunnerIdentityTest, ListsAndThePlayerFollowTheCopy) {
    Handle<BodySwapper> swapper;
    Start(SimPolicy::Hold, 7);
    GameManager& gm = EnterGameScene();
    for (int i = 0; i < 600 && !gm.gameStarted; ++i) sim->Frame();
    ASSERT_TRUE(gm.gameStarted);
    BodySwapper* s = Engine::Get().CreateGameObject("swapper")->AddComponent<BodySwapper>();
    s->whose = EWhose::Player;
    s->atFrames = {60};
    swapper = s;
    for (int i = 0; i < 62; ++i) sim->Frame();
    ASSERT_EQ(swapper->copies.size(), 1u);
    PersScript* copy = swapper->copies[0].Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(swapper->originals[0]) << "the original body is gone";

    EXPECT_EQ(PersScript::playerPersScript.Get(), copy);
    EXPECT_EQ(gm.playersPersScript.Get(), copy);
    EXPECT_EQ(gm.persScripts[1].Get(), copy) << "the level lists runners in lane order";
    PlayersParentScript* roster = gm.playersParentScript.Get();
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->persScripts[0].Get(), copy);
    EXPECT_EQ(roster->persScripts[0], gm.persScripts[1]);
    ASSERT_NE(CameraSetterManager::cameraSetterManager.Get(), nullptr);
    EXPECT_EQ(CameraSetterManager::cameraSetterManager->persScript.Get(), copy) << "the camera's runner";
    EXPECT_GT(copy->overallDistance, 0.0f);
    EXPECT_TRUE(copy->isClone);
    EXPECT_EQ(copy->siblingIndex, 1) << "the lane is the carrier's";
}

}  // namespace holdrun::testing
