#pragma once
// Real scenes, real frames: a fresh in-memory store and the game's own content for every test.
#include <gtest/gtest.h>

#include <memory>

#include "content/ContentLibrary.h"
#include "content/SimRunner.h"
#include "platform/core/Engine.h"
#include "platform/data/Localization.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"

namespace holdrun::testing {

class RaceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Preferences::Close();
        Preferences::DeleteAll();
        Log::SetMinLevel(ELogLevel::Error);
        Log::ResetOnce();
        Localization::Load(ContentLibrary::DefaultDir() / "i18n", "English");
        ContentLibrary::Load(ContentLibrary::DefaultDir());
        GameManager::_winrateReseted = false;
    }
    void TearDown() override {
        sim.reset();
        Preferences::DeleteAll();
    }

    SimRunner& Start(SimPolicy policy, uint32_t seed = 7) {
        sim = std::make_unique<SimRunner>(policy, seed);
        return *sim;
    }

    // Frames until the game scene's level controller is up and has run its first frame.
    GameManager& EnterGameScene() {
        for (int i = 0; i < 600; ++i) {
            sim->Frame();
            GameManager* gm = GameManager::gameManager.Get();
            if (gm && sim->engine().activeSceneIndex() == 1 && !gm->leavingB && !gm->persScripts.empty())
                return *gm;
        }
        ADD_FAILURE() << "the game scene never started";
        return *GameManager::gameManager.Get();
    }

    // Bots at a fixed share of the player's speed that never stop at an obstacle, so where they
    // are follows from the factor alone.
    static void SlowBots(GameManager& gm, float factor) {
        for (auto& h : gm.persScripts)
            if (PersScript* r = h.Get(); r && r->PlayAsBot) {
                r->targetSpeedMultiplier = factor;
                r->BotLevel = static_cast<int>(EBotDifficultyLevel::NonStop);
            }
    }

    std::unique_ptr<SimRunner> sim;
};

}  // namespace holdrun::testing
