// The screens in real frames of the game scene: wiring, missing widgets, the second win layout,
// the multiplier, the loss panel's place and restart, settings and pause.
#include <algorithm>
#include <string>
#include <vector>

#include "boosts/RemoteConfigsLoader.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/sdk/ScriptedSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "play/RaceFixture.h"
#include "play/SavedKeys.h"
#include "services/HapticManager.h"
#include "ui/GameScreen.h"
#include "ui/LevelLostScreen.h"
#include "ui/LevelPassedScreen.h"
#include "ui/PauseScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/UIManager.h"

namespace holdrun::testing {
namespace {

// Drives the game scene frame by frame and checks what the screens show, store and log. A test
// installs a scripted service first if it needs one, then calls Start, then enters the scene
// itself or lets PlayTo do it. Input goes in as queued pointer or key events, which the next
// engine tick picks up. Results are read back from the widgets, from Preferences, from the
// service's request list and from the captured log lines. Loops over several cases drop the
// simulation at the end of each pass, so the next Start begins afresh.
class ScreensTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // The sink captures this fixture, so it has to be taken out again before the fixture goes;
        // TearDown does that.
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // The base class tears down first, while the service and the log sink are still installed. The
    // service, the sink and the remote settings are global, so leaving them would carry one test's
    // setup into the next.
    void TearDown() override {
        RaceFixture::TearDown();
        Log::SetSink(nullptr);
        Sdk::Set(nullptr);
        RemoteConfigsLoader::ResetToDefaults();
    }

    // A scripted service, initialised, with these remote settings in force.
    ScriptedSdk& InstallSdk(const nlohmann::json& remote, EScriptedAnswer answer = EScriptedAnswer::Succeed) {
        auto sdk = std::make_unique<ScriptedSdk>(answer, 0.0f);
        sdk->SetRemoteSettings(remote);
        // The reference is taken before ownership moves into Sdk. It stays usable until the next
        // Sdk::Set, so a test must finish reading sdk.requests before it installs another service.
        ScriptedSdk& ref = *sdk;
        Sdk::Set(std::move(sdk));
        // The order matters: the settings are put in, the service gets one update of zero length,
        // and then the loader reads from it.
        ref.Update(0.0f);
        RemoteConfigsLoader::LoadFromSdk();
        return ref;
    }

    // Steps the engine directly instead of through sim->Frame(). Tests use it where they queue
    // their own touches and keys.
    void Tick() { sim->engine().Tick(SimRunner::kFrameStep); }

    // A tap on a button where it is drawn, as a finger makes it.
    void Tap(const Button* button) {
        // A failed ASSERT here returns from Tap alone; the calling test carries on with its next
        // line.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject()->activeInHierarchy())
            << button->gameObject()->GetName() << " is hidden";
        // The position is read at the moment of the tap, so a panel that is still sliding must be
        // given frames to settle first.
        const glm::vec2 at = button->gameObject()->GetComponent<RectTransform>()->screenRect.center();
        // Press and release go into separate frames, so the button sees a full down and up.
        Input::QueuePointer(true, at);
        Tick();
        Input::QueuePointer(false, at);
        Tick();
    }

    // Plays until the race has a result: the player wins against slowed bots, or loses standing
    // still (with `stoppedBots` of the bots held at the start).
    GameManager& PlayTo(bool winning, int stoppedBots = 0) {
        // Enters the scene itself, so callers need only have called Start.
        GameManager& gm = EnterGameScene();
        // Frames may take the manager away, so the loops test the handle again before each use.
        // The plain reference that is returned has no such check.
        Handle<GameManager> h(&gm);
        bool adjusted = false;
        // The cap of 9000 frames turns a race that never ends into a failed check below instead of
        // a hang.
        for (int i = 0; i < 60 * 150 && h && !h->win && !h->lose; ++i) {
            sim->Frame();
            // The bots are adjusted once, on the first frame seen with the race started.
            if (h && h->gameStarted && !adjusted) {
                adjusted = true;
                if (winning) SlowBots(*h, 0.5f);
                int held = 0;
                // Holds bots in list order until the count is reached: with stoppedBots at 1 the
                // first bot gets speed 0 and the others keep theirs.
                for (auto& r : h->persScripts)
                    if (r && r->PlayAsBot && held < stoppedBots) {
                        r->targetSpeedMultiplier = 0.0f;
                        ++held;
                    }
            }
        }
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The caller still gets the manager after a failure.
        EXPECT_TRUE(h && (winning ? h->win : h->lose)) << "the race did not end as the case needs";
        return gm;
    }

    // Frames until the end screen's buttons can be pressed (and the running bots are home).
    void Settle(GameManager& gm, int frames = 600) {
        Handle<GameManager> h(&gm);
        for (int i = 0; i < frames && h; ++i) sim->Frame();
    }

    // Every component of a type on the screens' two canvases, shown or hidden.
    template <class T>
    static std::vector<T*> OnCanvases() {
        std::vector<T*> out;
        for (const GameObject* screen :
             {UIManager::LevelLost->gameObject(), PauseScreen::Instance->gameObject()})
            screen->transform()->parent()->gameObject()->GetComponentsInChildren<T>(out, true);
        return out;
    }

    // Counts log lines that contain the text, so a line holding it twice still counts once.
    size_t LinesNaming(const std::string& text) const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }

    // Filled by the sink from SetUp onwards; a test that counts per case has to clear it between
    // cases.
    std::vector<std::string> lines;
};

TEST_F(ScreensTest, EnablingAScreenTwiceLeavesEachButtonOneListener) {
    Log::SetMinLevel(ELogLevel::Info);
    Start(SimPolicy::Hold);
    EnterGameScene();
    const std::vector<UIScreenBase*> screens = OnCanvases<UIScreenBase>();
    // The minimum sizes keep the loops from passing on an empty list.
    ASSERT_GE(screens.size(), 7u);
    // Two enables with no disable between them are the case where a listener could be added twice.
    for (UIScreenBase* s : screens) {
        s->EnableScreen();
        s->EnableScreen();
        s->DisableScreen();
    }
    const std::vector<Button*> buttons = OnCanvases<Button>();
    ASSERT_GT(buttons.size(), 20u);
    for (const Button* b : buttons) EXPECT_LE(b->listenerCount(), 1u) << b->gameObject()->GetName();
    // The loop above also accepts buttons with no listener, so this one proves that wiring does
    // happen.
    EXPECT_EQ(UIManager::LevelLost->RestartButton->listenerCount(), 1u);
    // "Enable LevelLostScreen" does not match the "Enabled" lines, since the d comes before the
    // space; the two counts are separate.
    EXPECT_EQ(LinesNaming("[UI Screen]: Enable LevelLostScreen"), 2u);
    EXPECT_EQ(LinesNaming("[UI Screen]: Enabled LevelLostScreen"), 2u);
    EXPECT_EQ(LinesNaming("[UI Screen]: Disabled LevelLostScreen"), 1u);
}

// A widget the scene lacks is reported once, and the rest of the screen goes on working: the
// loss screen's restart still restarts, and counts one loss however often it is tapped.
TEST_F(ScreensTest, AMissingWidgetIsReportedOnceAndTheLossRestartCountsOneLoss) {
    struct Case {
        const char* name;
        const char* expected;  // the log line naming what is missing
    };
    const Case cases[] = {
        {"home button", "Button is null on screen: LevelLostScreen"},
        {"restart panel", "Trigger is null on screen: LevelLostScreen"},
        {"in-game screen", "no GameScreen screen in this scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        // Forgets which once-only messages were already logged, so each case can report again.
        Log::ResetOnce();
        Start(SimPolicy::Release);
        while (sim->engine().activeSceneIndex() != 1) sim->Frame();
        GameManager& gm = EnterGameScene();
        LevelLostScreen* lost = UIManager::LevelLost.Get();
        ASSERT_NE(lost, nullptr);
        // The widget is removed after the scene is entered and before the race is lost, so the
        // loss screen has to come up without it.
        if (std::string(c.name) == "home button")
            sim->engine().DestroyImmediate(lost->HomeButton->gameObject());
        if (std::string(c.name) == "restart panel") sim->engine().Destroy(lost->RestartPanel.Get());
        if (std::string(c.name) == "in-game screen")
            sim->engine().DestroyImmediate(UIManager::GameScreen->gameObject());
        // Stored counts can carry over from the case before, so the check compares against the
        // value at this point.
        const int losses = Preferences::GetInt("LossCount", 0);
        Handle<GameManager> h(&gm);
        for (int i = 0; i < 60 * 150 && h && !h->lose; ++i) sim->Frame();
        ASSERT_TRUE(h && h->lose);
        Settle(gm, 30);
        // Exactly one: zero would mean the gap went unnoticed, two that it was reported again.
        EXPECT_EQ(LinesNaming(c.expected), 1u);
        const Button* restart = UIManager::LevelLost->RestartButton.Get();
        // The position is kept for both taps. Tap() would read the button again and insist that it
        // is visible, which need not hold after the first tap.
        const glm::vec2 at = restart->gameObject()->GetComponent<RectTransform>()->screenRect.center();
        for (int tap = 0; tap < 2; ++tap) {  // a double tap
            Input::QueuePointer(true, at);
            Tick();
            Input::QueuePointer(false, at);
            Tick();
        }
        EXPECT_EQ(Preferences::GetInt("LossCount", 0), losses + 1);
        EXPECT_EQ(Preferences::GetInt("QuickStart", 0), 1) << "the level restarts";
        sim.reset();
    }
}

TEST_F(ScreensTest, ARestartedRaceCountsDownBeforeAHeldTouchMayStartIt) {
    // Set before Start so that the scene comes up with the short countdown splash.
    Preferences::SetInt("QuickStart", 1);
    Start(SimPolicy::Hold);  // held from the first frame: only the count may hold it back
    GameManager& gm = EnterGameScene();
    Handle<GameManager> h(&gm);
    ASSERT_TRUE(gm.startSplashScreenFast321GO);
    // The count lasts 2.5 s. With a step of 1/60 s that is about 150 frames, and the loop checks
    // all but the last five, leaving room for rounding.
    const int countFrames = static_cast<int>(2.5f / SimRunner::kFrameStep);
    for (int i = 0; i < countFrames - 5 && h; ++i) {
        sim->Frame();
        ASSERT_FALSE(h->gameStarted) << "started " << i << " frames into the count";
    }
    EXPECT_TRUE(gm.startSplashScreenFast321GO->activeSelf()) << "the count is on screen";
    // Picks up five frames before the end of the count and allows 30, so a start that comes much
    // too late fails as well.
    for (int i = 0; i < 30 && h && !h->gameStarted; ++i) sim->Frame();
    ASSERT_TRUE(h && h->gameStarted) << "the race starts at GO";
    for (int i = 0; i < 60 && h; ++i) sim->Frame();
    EXPECT_FALSE(gm.startSplashScreenFast321GO->activeSelf()) << "the splash went after GO";
}

TEST_F(ScreensTest, TheHoldHintStaysOffTheEndScreens) {
    Start(SimPolicy::Release);
    GameManager& gm = PlayTo(false);
    Settle(gm, 60 * 5);  // past the hint's longest delay
    // Without the object the hidden check below would have nothing to prove.
    ASSERT_TRUE(gm.holdTutorialGO);
    EXPECT_FALSE(gm.holdTutorialGO->activeInHierarchy());
}

TEST_F(ScreensTest, HoldingTheSettingsButtonFiveSecondsOpensTheDeveloperSettings) {
    Start(SimPolicy::Release);
    GameManager& gm = EnterGameScene();
    ASSERT_TRUE(gm.devSettingsButton && gm.ABSettingsGO);
    // The button's position is read after these frames, once the start screen has settled.
    for (int i = 0; i < 120; ++i) Tick();  // the start screen is up
    const glm::vec2 at =
        gm.devSettingsButton->gameObject()->GetComponent<RectTransform>()->screenRect.center();
    const int frames49 = static_cast<int>(4.9f / SimRunner::kFrameStep);
    Input::QueuePointer(true, at);
    for (int i = 0; i < frames49; ++i) Tick();
    EXPECT_FALSE(gm.ABSettingsGO->activeSelf()) << "4.9 s is not enough";
    EXPECT_EQ(Preferences::GetInt("OnBetaAB", 0), 0);
    // With a step of 1/60 s, about 294 frames have passed at 4.9 s; 12 more bring the hold to
    // about 5.1 s, just over the limit.
    for (int i = 0; i < 12; ++i) Tick();
    EXPECT_TRUE(gm.ABSettingsGO->activeSelf()) << "open at 5 s";
    EXPECT_EQ(Preferences::GetInt("OnBetaAB", 0), 1) << "the beta cohort is stored";
    EXPECT_FALSE(gm.IsEnabled()) << "the level holds still behind the panel";
    Input::QueuePointer(false, at);
    Tick();

    const int level = Preferences::GetInt("Level", 1);
    // Buttons are looked up by their path under the panel, so renaming them in the scene breaks
    // this test.
    Tap(gm.ABSettingsGO->transform()->Find("Card/Next Level Button")->gameObject()->GetComponent<Button>());
    EXPECT_EQ(Preferences::GetInt("Level", 1), level + 1);
    Tap(gm.ABSettingsGO->transform()->Find("Card/Close Button")->gameObject()->GetComponent<Button>());
    EXPECT_FALSE(gm.ABSettingsGO->activeSelf());
    EXPECT_TRUE(gm.IsEnabled());
}

TEST_F(ScreensTest, TheLossPanelShowsThePlace) {
    struct Case {
        int stoppedBots;
        const char* place;
    };
    // With no bot held, two pass the waiting player, who comes 3rd; with one held, a single bot
    // passes and the player is 2nd.
    const Case cases[] = {{0, "3rd place"}, {1, "2nd place"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        Start(SimPolicy::Release);
        GameManager& gm = PlayTo(false, c.stoppedBots);
        Settle(gm, 60 * 30);  // the bots still running pass the player standing at the line
        const std::vector<Text*> texts = OnCanvases<Text>();
        // The text must match exactly and be visible; a hidden label with the same words does not
        // count.
        const bool shown = std::any_of(texts.begin(), texts.end(), [&](const Text* t) {
            return t->text == c.place && t->gameObject()->activeInHierarchy();
        });
        EXPECT_TRUE(shown) << "the place is on the loss panel";
        sim.reset();
    }
}

TEST_F(ScreensTest, MultiplierLabels) {
    struct Case {
        int setting;
        const char* label;
    };
    // Settings below 2 still give X2, so the multiplier never drops under two; from 2 up the label
    // follows the setting.
    const Case cases[] = {{0, "X2"}, {1, "X2"}, {2, "X2"}, {3, "X3"}, {5, "X5"}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelPassedScreen::MultiplierLabel(c.setting), c.label) << c.setting;

    // Installed before Start so that the scene builds its label with the remote value already in
    // force.
    InstallSdk({{"RVMultiplierConfig", {{"Multiplier", 7}}}});
    Start(SimPolicy::Hold);
    EnterGameScene();
    EXPECT_EQ(UIManager::LevelPassed->widgets.DoubleEarningsText->text, "X7");
}

// The second win layout is in use before the win fills the screen: its earnings, its buttons,
// and its next button leaves the level.
TEST_F(ScreensTest, TheSecondWinLayoutIsSwappedInBeforeTheWinFillsIt) {
    InstallSdk({{"NewEndScreenConfig", {{"IsEnabled", true}}}}, EScriptedAnswer::NoneAvailable);
    Start(SimPolicy::Hold);
    GameManager& gm = PlayTo(true);
    Settle(gm, 240);
    LevelPassedScreen* win = UIManager::LevelPassed.Get();
    ASSERT_TRUE(win->usesSecondLayout());
    // References, so the comparisons below read the widgets the screen uses now. The swap shows as
    // both sets pointing at the same objects.
    const LevelPassedScreen::Widgets& w = win->widgets;
    const LevelPassedScreen::Widgets& ab = win->AB_widgets;
    EXPECT_EQ(w.cameraPanel, ab.cameraPanel);
    EXPECT_EQ(w.NextButton, ab.NextButton);
    EXPECT_EQ(w.EarnedGemsText, ab.EarnedGemsText);
    EXPECT_EQ(w.DoubleEarningsText, ab.DoubleEarningsText);
    EXPECT_TRUE(ab.cameraPanel->activeInHierarchy());
    EXPECT_EQ(ab.EarnedGemsText->text, "+" + std::to_string(gm.earnedGemCount));
    EXPECT_EQ(gm.EndScreenMainButton(), ab.NextButton.Get());
    // Read after the win, when the level has already moved on. The fallbacks differ, 1 here and 0
    // below, so a value that was never saved cannot pass by accident.
    const int level = Preferences::GetInt("Level", 1);
    Tap(ab.NextButton.Get());
    EXPECT_EQ(Preferences::GetInt("True Saved Level", 0), level) << "next leaves for the level won to";
}

// After a win of E gems (the line and the stairs), the multiplier pays E x (m - 1) once, however often it is
// pressed.
TEST_F(ScreensTest, TheMultiplierPaysOnceAndExactly) {
    struct Case {
        int setting;
        int factor;
    };
    // A setting of 1 is raised to a factor of 2, as for the label; 5 is used as it is.
    const Case cases[] = {{1, 2}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ScriptedSdk& sdk = InstallSdk({{"RVMultiplierConfig", {{"Multiplier", c.setting}}}});
        Start(SimPolicy::Hold);
        GameManager& gm = PlayTo(true);
        Settle(gm, 90);
        const int earned = gm.earnedGemCount;
        ASSERT_GT(earned, 10) << "the line's 10 and the stairs' gems";
        // The saved total already holds the earned gems, so the bonus adds only the rest. With 30
        // earned and a factor of 5, 120 are added and the screen shows +150.
        const int saved = Preferences::GetInt("GemsCount", 0);
        const Button* x = UIManager::LevelPassed->widgets.DoubleEarningsButton.Get();
        const glm::vec2 at = x->gameObject()->GetComponent<RectTransform>()->screenRect.center();
        for (int tap = 0; tap < 2; ++tap) {  // a double click, before the video answers
            // Down and up are queued in the same frame, so both clicks land within two ticks.
            Input::QueuePointer(true, at);
            Input::QueuePointer(false, at);
            Tick();
        }
        Settle(gm, 150);
        // Calls the manager directly, past the hidden button, so the manager itself has to refuse
        // a second payment.
        gm.OnDoubleEarningsClicked();  // a late press of a button already gone
        Settle(gm, 30);
        EXPECT_EQ(std::count(sdk.requests.begin(), sdk.requests.end(), "rewarded:rv_EndGameMultiplier"), 1);
        EXPECT_EQ(Preferences::GetInt("GemsCount", 0), saved + earned * (c.factor - 1));
        EXPECT_EQ(gm.multGemCount, earned * c.factor);
        EXPECT_EQ(UIManager::LevelPassed->widgets.EarnedGemsText->text,
                  "+" + std::to_string(earned * c.factor));
        EXPECT_FALSE(x->gameObject()->activeInHierarchy());
        // Picking up one more gem must add to the multiplied total; a count kept from before the
        // bonus would overwrite it.
        gm.PickUpGem(true);
        EXPECT_EQ(Preferences::GetInt("GemsCount", 0), saved + earned * (c.factor - 1) + 1)
            << "a later pick-up keeps the multiplied gems";
        // The scene goes before the next pass replaces the service it was using.
        sim.reset();
    }
}

TEST_F(ScreensTest, EndScreensAskForInterstitialsOnlyWhenTheRemoteSettingIsOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        ScriptedSdk& sdk = InstallSdk({{"FSAtEndConfig", {{"IsEnabled", on}}}});
        Start(SimPolicy::Release);
        GameManager& gm = PlayTo(false);
        Settle(gm, 30);
        // Exactly one request when the setting is on and none when it is off, so a repeated
        // request fails too.
        EXPECT_EQ(std::count(sdk.requests.begin(), sdk.requests.end(), "interstitial:fs_level_lost"),
                  on ? 1 : 0);
        sim.reset();
    }
}

TEST_F(ScreensTest, TheSettingsPanelShowsWhatAppliesAndSwitchesSound) {
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        ScriptedSdk& sdk = InstallSdk(nlohmann::json::object());
        // Set before Start, so the consent answer is in place when the scene is built.
        sdk.consentRulesApply = consent;
        Start(SimPolicy::Release);
        EnterGameScene();
        SettingsScreen* settings = UIManager::Settings.Get();
        settings->OnSettingsButtonClicked();
        for (int i = 0; i < 30; ++i) Tick();  // the card slides into place
        EXPECT_TRUE(settings->panel->activeInHierarchy());
        EXPECT_FALSE(settings->VibroRow->activeInHierarchy()) << "no haptics on this device";
        EXPECT_EQ(settings->GDPRButton->gameObject()->activeInHierarchy(), consent);
        // The starting state is read, not assumed, so the check holds whether sound begins on or
        // off.
        const bool sound = HapticManager::SoundEnabled();
        EXPECT_EQ(settings->SoundIcon->activeInHierarchy(), sound);
        Tap(settings->SoundButton.Get());
        EXPECT_EQ(HapticManager::SoundEnabled(), !sound);
        EXPECT_EQ(settings->SoundIcon->activeInHierarchy(), !sound);
        Tap(settings->CloseButton.Get());
        EXPECT_FALSE(settings->panel->activeInHierarchy());
        // The taps above went through the same pointer input that starts a race, so the panel has
        // to keep them from the game.
        EXPECT_FALSE(GameManager::gameManager->gameStarted) << "taps on the panel do not start the race";
        sim.reset();
    }
}

TEST_F(ScreensTest, EscapeInARacePausesAndEscapeAgainResumes) {
    Start(SimPolicy::Hold);
    GameManager& gm = EnterGameScene();
    EXPECT_FALSE(PauseScreen::WantsEscape()) << "before the race Escape quits";
    Handle<GameManager> h(&gm);
    for (int i = 0; i < 600 && h && !h->gameStarted; ++i) sim->Frame();
    ASSERT_TRUE(h->gameStarted);
    for (int i = 0; i < 30; ++i) sim->Frame();
    ASSERT_TRUE(PauseScreen::WantsEscape());
    Input::QueueKey(EKey::Escape, true);
    Tick();
    // The release is only queued here and is taken in by the next Tick, so the second Escape below
    // counts as a new press.
    Input::QueueKey(EKey::Escape, false);
    PauseScreen* pause = PauseScreen::Instance.Get();
    EXPECT_TRUE(pause->isPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(pause->panel->activeInHierarchy());
    const float distance = h->playersPersScript->overallDistance;
    // The engine still ticks while paused; only game time stands still, so the distance must be
    // exactly equal.
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(h->playersPersScript->overallDistance, distance) << "nothing moves while paused";
    // Resuming has to work from input alone, since the time scale is still 0 when this key
    // arrives.
    Input::QueueKey(EKey::Escape, true);
    Tick();
    Input::QueueKey(EKey::Escape, false);
    EXPECT_FALSE(pause->isPaused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(pause->panel->activeInHierarchy());
}

}  // namespace
}  // namespace holdrun::testing
