// The main menu's level map in real frames of the game scene: where the strip opens and which cards
// exist, what a tap, a drag and a swipe do, the cards of bosses, stars, quitting from the map, and a
// level won through a free try.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/data/SavedCount.h"
#include "platform/device/Input.h"
#include "platform/sdk/ScriptedSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "play/LevelJump.h"
#include "play/RaceFixture.h"
#include "play/SavedKeys.h"
#include "play/TrackChoice.h"
#include "ui/LevelButtonScript.h"
#include "ui/LevelScroller.h"
#include "ui/MainMenuManager.h"

namespace holdrun::testing {
namespace {

class LevelMapTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        RaceFixture::TearDown();
        Log::SetSink(nullptr);
        Sdk::Set(nullptr);
    }

    static int TrackCount() { return static_cast<int>(ContentLibrary::Tracks().size()); }

    // The game scene with its map, `reached` being "Level" and `waiting` the level about to be played
    // (0: the level reached). `before` writes more saved keys first.
    MainMenuManager& OpenMap(int reached, int waiting = 0, const std::function<void()>& before = {},
                             SimPolicy policy = SimPolicy::Hold) {
        Preferences::DeleteAll();  // each case from a fresh install
        Log::ResetOnce();
        Start(policy);
        Sdk::Set(std::make_unique<ScriptedSdk>(EScriptedAnswer::Succeed, 0.0f));
        LevelJump::StoreReached(reached, TrackCount());
        if (waiting > 0) {
            Preferences::SetInt(keys::TrueSavedLevel, waiting);
            Preferences::SetInt(keys::CycledSavedLevel, LevelJump::CycledIndexOf(waiting, TrackCount()));
        }
        if (before) before();
        return WaitForMap();
    }

    MainMenuManager& WaitForMap() {
        for (int i = 0; i < 600; ++i) {
            Tick();
            MainMenuManager* m = MainMenuManager::mainMenuManager.Get();
            GameManager* gm = GameManager::gameManager.Get();
            if (m && gm && sim->engine().activeSceneIndex() == 1 && !gm->persScripts.empty() &&
                !m->leavingB) {
                Tick();  // one laid-out frame
                return *m;
            }
        }
        ADD_FAILURE() << "the level map never showed";
        return *MainMenuManager::mainMenuManager.Get();
    }

    void Tick() { sim->engine().Tick(SimRunner::kFrameStep); }

    static MainMenuManager& Menu() { return *MainMenuManager::mainMenuManager.Get(); }
    static LevelScroller& Scroller() { return *Menu().scroller.Get(); }
    static float Spacing() { return Menu().interLevelButtonX; }
    // Where the strip stands, in cards from level 1.
    static float StripCards() {
        return (-Menu().levelContentRect->anchoredPosition().x) / Spacing() +
               static_cast<float>(Menu().originLevel - 1);
    }

    static GameObject& Card(int n) {
        GameObject* card = Menu().Card(n);
        EXPECT_NE(card, nullptr) << "no card of level " << n;
        return *card;
    }
    static Transform* Child(int n, std::string_view path) { return Card(n).transform()->Find(path); }
    static bool Shown(Transform* t) { return t && t->gameObject()->activeInHierarchy(); }
    static glm::vec2 Centre(GameObject& go) { return go.GetComponent<RectTransform>()->screenRect.center(); }
    static LevelButtonScript& CardScript(int n) {
        for (Transform* t : Card(n).transform()->GetChildren())
            if (t->gameObject()->GetName() != "Try For Free")
                if (auto* script = t->gameObject()->GetComponent<LevelButtonScript>()) return *script;
        ADD_FAILURE() << "card " << n << " has no button";
        return *Card(n).GetComponentInChildren<LevelButtonScript>(true);
    }
    static Button& CardButton(int n) { return *CardScript(n).thisButton; }
    static int StarsShownOn(int n) {
        Transform* stars = Child(n, "Stars");
        if (!stars || !stars->gameObject()->activeSelf()) return 0;
        int shown = 0;
        for (Transform* star : stars->GetChildren()) shown += star->gameObject()->activeSelf() ? 1 : 0;
        return shown;
    }

    void Press(glm::vec2 at) {
        Input::QueuePointer(true, at);
        Tick();
    }
    void MoveTo(glm::vec2 at) {
        Input::QueuePointerMove(at);
        Tick();
    }
    void Release(glm::vec2 at) {
        Input::QueuePointer(false, at);
        Tick();
    }
    void Tap(glm::vec2 at) {
        Press(at);
        Release(at);
    }
    // Frames until the strip rests, at most ten seconds of them.
    int SettleStrip() {
        int frames = 0;
        while (Scroller().scrollingStarted && frames < 600) {
            Tick();
            ++frames;
        }
        EXPECT_FALSE(Scroller().scrollingStarted) << "the strip never came to rest";
        return frames;
    }
    // Whether the map asked for a level: it leaves, with the level stored as the waiting one.
    bool Loads(int n) const { return Menu().leavingB && Preferences::GetInt(keys::TrueSavedLevel, 0) == n; }

    size_t LinesNaming(const std::string& text) const {
        size_t n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines;
};

// The strip opens centred on the waiting level, with the cards of levels 1 to 4 and those around the
// waiting one made, and only the cards near the centre shown. However far the player has come, only
// those are made, and the waiting card still sits exactly in the middle.
TEST_F(LevelMapTest, TheStripOpensOnTheWaitingLevelWithTheCardsAroundIt) {
    struct Case {
        int reached, waiting;
        std::vector<int> made;
    };
    const int far = SavedCount::kMax;
    const Case cases[] = {
        {1, 1, {1, 2, 3, 4}},
        {7, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {7, 3, {1, 2, 3, 4, 5}},
        {12, 12, {1, 2, 3, 4, 10, 11, 12, 13, 14}},
        {far, far, {1, 2, 3, 4, far - 2, far - 1, far, far + 1, far + 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.reached) + ", waiting " + std::to_string(c.waiting));
        OpenMap(c.reached, c.waiting);
        std::vector<int> made;
        for (const auto& [n, card] : Menu().levelButtonsGO) made.push_back(n);
        EXPECT_EQ(made, c.made);
        EXPECT_FLOAT_EQ(Centre(Card(c.waiting)).x, Centre(*Menu().scroller->viewport->gameObject()).x);
        for (int n : c.made) {
            EXPECT_EQ(Card(n).activeSelf(), n >= c.waiting - 2 && n <= c.waiting + 3) << "card " << n;
            EXPECT_EQ(Card(n).GetName(), "Level Card_" + std::to_string(n));
            const bool locked = n > c.reached;
            EXPECT_EQ(Child(n, "Lock")->gameObject()->GetComponent<Image>()->IsEnabled(), locked)
                << "card " << n;
            EXPECT_EQ(Child(n, "Number")->gameObject()->activeSelf(), !locked) << "card " << n;
            if (n > 1) {
                EXPECT_EQ(CardScript(n).cycledLevelIndex, TrackChoice::ForLevel(n, n, TrackCount()))
                    << "card " << n << ": the picture of its level's track";
            }
        }
        const Image* waitingBack = Child(c.waiting, "Back")->gameObject()->GetComponent<Image>();
        EXPECT_EQ(glm::vec3(waitingBack->color), glm::vec3(Menu().lastLevelColor));
        sim.reset();
    }
}

// A tap on an unlocked card loads its level, unless it is the waiting one, a press that moved past
// the threshold before the release, or a card that is locked.
TEST_F(LevelMapTest, OnlyATapOnAnotherUnlockedCardLoadsItsLevel) {
    struct Case {
        const char* name;
        int card;
        float drag;  // pixels the pointer moves between the press and the release
        bool loads;
        bool oneFrame = false;  // a touchpad's tap: press and release between two frames
    };
    const Case cases[] = {
        {"a tap", 5, 0.0f, true},
        {"a tap with a little slip", 5, 30.0f, true},
        {"a tap pressed and released within one frame", 5, 0.0f, true, true},
        {"a drag past the threshold", 5, 80.0f, false},
        {"a drag there and back", 5, -1.0f, false},
        {"the waiting card", 6, 0.0f, false},
        {"a locked card", 7, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMap(6);
        const glm::vec2 at = Centre(*CardButton(c.card).gameObject());
        if (c.oneFrame) {
            Input::QueuePointer(true, at);
            Input::QueuePointer(false, at);
            Tick();
            Tick();
        } else if (c.drag > 0.0f) {
            Press(at);
            for (int step = 1; step <= 4; ++step)
                MoveTo(at + glm::vec2(c.drag * static_cast<float>(step) / 4.0f, 0.0f));
            Release(at + glm::vec2(c.drag, 0.0f));
        } else if (c.drag < 0.0f) {
            Press(at);
            MoveTo(at + glm::vec2(60.0f, 0.0f));
            MoveTo(at);
            Release(at);
        } else {
            Press(at);
            Release(at);
        }
        EXPECT_EQ(Loads(c.card), c.loads);
        if (!c.loads) {
            SettleStrip();
            EXPECT_FALSE(Menu().leavingB);
            EXPECT_EQ(Preferences::GetInt(keys::TrueSavedLevel, 0), 6);
        } else {
            // The clouds close, then the game scene opens on the chosen level.
            for (int i = 0; i < 90; ++i) Tick();
            EXPECT_EQ(GameManager::gameManager->trueSavedLevel, c.card);
        }
        sim.reset();
    }
}

// Boss cards: an unbeaten boss shows the boss colours; a beaten one shows its beaten decoration and
// cannot be chosen again.
TEST_F(LevelMapTest, BossCardsShowTheirStateAndABeatenBossCannotBeChosen) {
    ASSERT_FALSE(ContentLibrary::Progression().bosses.empty());
    const int boss = ContentLibrary::Progression().bosses[0].levelIndex;
    struct Case {
        int reached;
        bool beaten, interactable;
    };
    for (const Case c :
         {Case{boss - 1, false, false}, Case{boss, false, true}, Case{boss + 1, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.reached));
        OpenMap(c.reached, boss + 1 <= c.reached ? c.reached : 1);
        Transform* staff = Child(boss, "BossLevelStaff");
        ASSERT_TRUE(Shown(staff));
        EXPECT_EQ(Shown(staff->GetChild(0)), !c.beaten);
        EXPECT_EQ(Shown(staff->GetChild(1)), c.beaten);
        EXPECT_FALSE(Shown(Child(boss, "Stars")));
        EXPECT_EQ(CardButton(boss).interactable, c.interactable);
        const glm::vec3 back(Child(boss, "Back")->gameObject()->GetComponent<Image>()->color);
        EXPECT_EQ(back == glm::vec3(Menu().bossBackColor), !c.beaten);
        Tap(Centre(*CardButton(boss).gameObject()));
        EXPECT_EQ(Menu().leavingB, c.interactable);
        sim.reset();
    }
}

// Stars come from the stored best of each level, never on level 1; a stored value outside 0..3 shows
// clamped, with one line.
TEST_F(LevelMapTest, CardsShowTheStoredStars) {
    struct Case {
        int level, stored, shown;
        size_t lines;
    };
    const Case cases[] = {{1, 3, 0, 0}, {2, 0, 0, 0}, {2, 2, 2, 0},
                          {4, 3, 3, 0}, {5, 7, 3, 1}, {5, -4, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Stars" + std::to_string(c.level) + " = " + std::to_string(c.stored));
        Log::SetMinLevel(ELogLevel::Warning);
        lines.clear();
        OpenMap(6, 6, [&] { Preferences::SetInt(keys::Stars(c.level), c.stored); });
        EXPECT_EQ(StarsShownOn(c.level), c.shown);
        EXPECT_EQ(LinesNaming("Stars" + std::to_string(c.level)), c.lines);
        sim.reset();
    }
}

// Released still, the strip snaps to the nearest card, a half going to the even one; released
// moving, it coasts on and stops exactly on a card further along.
TEST_F(LevelMapTest, TheStripComesToRestExactlyOnACard) {
    struct Case {
        const char* name;
        float cards;      // how far the pointer drags the strip, in cards, toward later levels
        float lastFrame;  // pixels moved on the last held frame
        int restsOn;      // the card index the strip rests on (0: level 1); -1: any beyond the release
    };
    const Case cases[] = {
        {"short of half", 1.4f, 0.0f, 1},       {"past half", 1.6f, 0.0f, 2},
        {"half to even, up", 1.5f, 0.0f, 2},    {"half to even, down", 2.5f, 0.0f, 2},
        {"half toward level 1", 0.5f, 0.0f, 0}, {"a flick", 1.0f, 40.0f, -1},
        {"a fast swipe", 2.0f, 160.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMap(30, 1);
        const float scale = Menu().levelContentRect->pixelScale;
        const glm::vec2 start = Centre(*Menu().scroller->viewport->gameObject()) + glm::vec2(300.0f, 0.0f);
        Press(start);
        const float total = c.cards * Spacing() * scale;
        const int steps = 10;
        const float slow = total - c.lastFrame;
        for (int i = 1; i <= steps; ++i)
            MoveTo(start - glm::vec2(slow * static_cast<float>(i) / steps, 0.0f));
        MoveTo(start - glm::vec2(total, 0.0f));
        if (c.lastFrame == 0.0f) Tick();  // held still on the last frame
        const float released = StripCards();
        Release(start - glm::vec2(total, 0.0f));
        SettleStrip();
        const float cards = StripCards();
        EXPECT_FLOAT_EQ(cards, std::round(cards)) << "the strip rests between cards";
        if (c.restsOn >= 0)
            EXPECT_FLOAT_EQ(cards, static_cast<float>(c.restsOn));
        else
            EXPECT_GT(cards, released + 0.5f) << "a swipe coasts on";
        EXPECT_FALSE(GameManager::gameManager->levelScrolling);
        sim.reset();
    }
}

// Quitting from the map keeps the level reached waiting for the next launch, with its place in the
// track cycle (not its number) as the cycled level.
TEST_F(LevelMapTest, QuittingFromTheMapLeavesTheLevelReachedWaiting) {
    struct Case {
        int reached, waiting;
    };
    for (const Case c : {Case{5, 2}, Case{14, 9}}) {
        SCOPED_TRACE("level " + std::to_string(c.reached));
        OpenMap(c.reached, c.waiting);
        Preferences::SetInt(keys::QuickStart, 1);
        sim->engine().RequestQuit();
        Tick();
        EXPECT_EQ(Preferences::GetInt(keys::TrueSavedLevel, 0), c.reached);
        EXPECT_EQ(Preferences::GetInt(keys::CycledSavedLevel, 0),
                  LevelJump::CycledIndexOf(c.reached, TrackCount()));
        EXPECT_EQ(Preferences::GetInt(keys::QuickStart, 1), 0);
        EXPECT_EQ(Preferences::GetInt(keys::ShowClouds, 0), 1);
        EXPECT_EQ(Preferences::GetInt(keys::LevelForAds, 1), 0);
        sim.reset();
    }
}

// A locked level played for a video and won records its stars and counts as a win, but moves the level
// reached on no further than before: no boss skin is handed over and no boss card is marked beaten.
TEST_F(LevelMapTest, AFreeTryWinLeavesTheProgressOfTheLevelsBeforeIt) {
    ASSERT_FALSE(ContentLibrary::Progression().bosses.empty());
    const LevelsToChange& boss = ContentLibrary::Progression().bosses[0];
    struct Case {
        const char* name;
        int reached, played;
    };
    const Case cases[] = {
        {"past the boss waiting at the edge", boss.levelIndex, boss.levelIndex + 1},
        {"the boss's own level", boss.levelIndex - 1, boss.levelIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The race has to be won: a player that only holds can be knocked over by a pusher in step
        // with its stand-up for the rest of the race.
        OpenMap(c.reached, 0, {}, SimPolicy::Timing);
        const std::string appliedBefore = Preferences::GetString(keys::AppliedSkin, "");
        for (int i = 0; i < 90; ++i) Tick();  // the video check reveals the free tries
        Transform* freeTry = Child(c.played, "Try For Free");
        ASSERT_TRUE(Shown(freeTry));
        EXPECT_FALSE(Shown(Child(c.played + 1, "Try For Free")) && c.played + 1 <= c.reached);
        Tap(Centre(*freeTry->gameObject()));
        for (int i = 0; i < 5; ++i) Tick();  // the video's answer
        EXPECT_TRUE(Loads(c.played));
        EXPECT_EQ(Preferences::GetInt(keys::LevelForAds, 0), 1);

        GameManager* gm = nullptr;
        bool slowed = false;
        for (int i = 0; i < 60 * 150; ++i) {
            sim->Frame();
            gm = GameManager::gameManager.Get();
            if (gm && gm->gameStarted && !slowed) {
                slowed = true;
                EXPECT_EQ(gm->trueSavedLevel, c.played);
                SlowBots(*gm, 0.25f);  // a held player takes the knockers' hits on the way
            }
            if (gm && (gm->win || gm->lose)) break;
        }
        ASSERT_TRUE(gm && gm->win) << "the free try was not won";
        EXPECT_EQ(Preferences::GetInt(keys::Level, 0), c.reached);
        EXPECT_NE(Preferences::GetInt(boss.skinNameToUnlock, 0), 1);
        EXPECT_EQ(Preferences::GetString(keys::AppliedSkin, ""), appliedBefore);
        EXPECT_GE(Preferences::GetInt(keys::Stars(c.played), 0), 1);
        EXPECT_EQ(Preferences::GetInt(keys::WinCount, 0), 1);
        sim.reset();
    }
}

}  // namespace
}  // namespace holdrun::testing
