/*
 * Enters the real game scene, gives every bot runner the same difficulty before the race starts,
 * then runs 240 frames and checks each bot's controller: settings table, side, the active row for
 * that level, the handle to the human player and its obstacle list. The last check wants the bot
 * well under way.
 */
#include "play/RaceFixture.h"
#include "track/ObstacleStateHandler.h"

namespace holdrun::testing {
namespace {

using BotWiringTest = RaceFixture;

TEST_F(BotWiringTest, TheGamesBotsGetTheSkillTableTheirSidesAndTheRowTheLevelControllerPicks) {
    SimRunner& s = Start(SimPolicy::Hold);
    GameManager& gm = EnterGameScene();
    ASSERT_FALSE(gm.gameStarted);
    // As the difficulty table will, before the race starts.
    for (auto& r : gm.persScripts)
        if (r && r->PlayAsBot) r->BotLevel = static_cast<int>(EBotDifficultyLevel::Normal);
    for (int i = 0; i < 60 * 4; ++i) s.Frame();
    int bots = 0;
    for (auto& h : gm.persScripts) {
        PersScript* r = h.Get();
        ASSERT_TRUE(r);
        if (!r->PlayAsBot) continue;
        ++bots;
        const BotController& b = r->bot;
        ASSERT_TRUE(b.BotSettings);
        EXPECT_GE(b.BotSettings->Rows().size(), 5u);
        EXPECT_TRUE(b.botType == EBotType::Left || b.botType == EBotType::Right);
        ASSERT_TRUE(b.ActiveBotSettings());
        EXPECT_EQ(b.ActiveBotSettings()->Level, EBotDifficultyLevel::Normal);
        EXPECT_EQ(b.HumanControlledPers.Get(), PersScript::playerPersScript.Get());
        // Neighbours are compared, so start distances of 10, 10, 25 pass and 10, 25, 20 fail;
        // equal distances are allowed.
        for (size_t i = 1; i < b.Obstacles.size(); ++i)
            EXPECT_LE(b.Obstacles[i - 1]->StartDistance, b.Obstacles[i]->StartDistance);
        EXPECT_GT(r->overallDistance, 10.0f) << "the bot is racing";
    }
    EXPECT_EQ(bots, 2);
}

}  // namespace
}  // namespace holdrun::testing
