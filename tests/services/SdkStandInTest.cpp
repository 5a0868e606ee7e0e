#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/AdOverlayView.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/sdk/ScriptedSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace holdrun;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SdkStandInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Scene 1 is registered so that a test can load it a second time; answers bound to the
        // scene are expected to be lost in that reload.
        engine.RegisterScene(1, "Game", [] { Engine::Get().CreateGameObject("level"); });
        engine.LoadSceneNow(1);
        dir = std::filesystem::temp_directory_path() /
              ("holdrun-sdk-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        Sdk::Set(nullptr);
        std::filesystem::remove_all(dir);
    }
    template <class T, class... Args>
    T& Install(Args&&... args) {
        auto sdk = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *sdk;
        Sdk::Set(std::move(sdk));
        return ref;
    }

    Engine engine;
    std::filesystem::path dir;
};

struct Answers {
    std::vector<std::pair<bool, int64_t>> calls;  // result, frame
    // The callback keeps a pointer to this object, which therefore has to outlive every request
    // still pending.
    std::function<void(bool)> Callback() {
        return [this](bool ok) { calls.emplace_back(ok, Time::frameCount()); };
    }
};

}  // namespace

TEST_F(SdkStandInTest, ARewardedAnswerComesOnceInALaterFrame) {
    struct Case {
        EScriptedAnswer script;
        bool available, result;
    };
    for (const Case c : {Case{EScriptedAnswer::Succeed, true, true}, Case{EScriptedAnswer::Fail, true, false},
                         Case{EScriptedAnswer::NoneAvailable, false, false}}) {
        ScriptedSdk& sdk = Install<ScriptedSdk>(c.script);
        EXPECT_EQ(sdk.IsRewardedVideoAvailable(), c.available);
        Answers answers;
        engine.Tick(kFrame);
        const int64_t asked = Time::frameCount();
        Sdk::Get().ShowRewardedVideo("rv_revive", answers.Callback());
        EXPECT_TRUE(answers.calls.empty()) << "never inside the request";
        // The answer is due in frame asked + 1; four more ticks would expose a second one. When no
        // video is available the callback still comes, with false.
        for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
        ASSERT_EQ(answers.calls.size(), 1u);
        EXPECT_EQ(answers.calls[0].first, c.result);
        EXPECT_EQ(answers.calls[0].second, asked + 1);
        EXPECT_EQ(sdk.requests, std::vector<std::string>{"rewarded:rv_revive"});
    }
}

TEST_F(SdkStandInTest, AnswersForAGoneSceneOrOwnerAreDropped) {
    // With these arguments the answers are still pending after the first tick, which the
    // destruction and the reload below depend on.
    ScriptedSdk& sdk = Install<ScriptedSdk>(EScriptedAnswer::Succeed, 0.0f, 3);
    Answers sceneBound, persistentOwner, destroyedOwner, interstitial;
    GameObject* keeper = engine.CreateGameObject("keeper");
    engine.DontDestroyOnLoad(keeper);
    GameObject* button = engine.CreateGameObject("button");
    // The button persists across scene loads, so its answer can be lost only through its own
    // destruction and not through the reload.
    engine.DontDestroyOnLoad(button);
    engine.Tick(kFrame);

    // Without an owner the request belongs to the current scene; the For variants tie it to the
    // given object instead.
    Sdk::Get().ShowRewardedVideo("rv_freeze", sceneBound.Callback());
    Sdk::Get().ShowRewardedVideoFor(keeper, "rv_invincibility", persistentOwner.Callback());
    Sdk::Get().ShowRewardedVideoFor(button, "rv_reviveFullLevel_menu", destroyedOwner.Callback());
    bool completed = false;
    Sdk::Get().ShowInterstitialFor(
        keeper, "rv_revive", [&] { completed = true; }, true);
    engine.Tick(kFrame);
    engine.Destroy(button);
    engine.LoadScene(1);  // the level is reloaded while the videos play
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);

    EXPECT_TRUE(sceneBound.calls.empty());
    EXPECT_TRUE(destroyedOwner.calls.empty());
    ASSERT_EQ(persistentOwner.calls.size(), 1u);
    EXPECT_TRUE(persistentOwner.calls[0].first);
    EXPECT_TRUE(completed);
    EXPECT_EQ(sdk.pendingCount(), 0u);
}

TEST_F(SdkStandInTest, TheDesktopOverlayRewardsOnlyAVideoWatchedToTheEnd) {
    DesktopSdk::Options options;
    options.initDelaySeconds = 0.0f;
    options.rewardedSeconds = 2.0f;
    DesktopSdk& sdk = Install<DesktopSdk>(dir, options);
    Input::SetScreenSize(1000, 2000);
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable()) << "not before initialisation";
    engine.Tick(kFrame);
    ASSERT_TRUE(sdk.IsRewardedVideoAvailable());

    // The player holds the button when the video comes up: the game beneath sees it let go.
    Input::QueuePointer(true, {500.0f, 500.0f});
    engine.Tick(kFrame);
    Answers watched;
    Sdk::Get().ShowRewardedVideo("rv_EndGameMultiplier", watched.Callback());
    ASSERT_EQ(AdOverlay::Shown(), &sdk.overlay());
    EXPECT_EQ(sdk.overlay().countdown(), 2);
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
    engine.Tick(kFrame);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The drawn close button is where the tap is taken.
    ASSERT_TRUE(AdOverlayView::instance);
    Canvas* canvas = AdOverlayView::instance->gameObject()->GetComponentInChildren<Canvas>();
    ASSERT_NE(canvas, nullptr);
    // Laying the canvas out at the same 1000 by 2000 that CloseButton gets makes the two
    // rectangles comparable; if they drifted apart, players would tap a drawn button that does not
    // react.
    canvas->Layout(1000, 2000);
    const AdOverlay::Rect drawn = AdOverlay::CloseButton(1000, 2000);
    RectTransform* closeRect = engine.Find("Close")->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(closeRect->screenRect.min.x, drawn.x);
    EXPECT_FLOAT_EQ(closeRect->screenRect.min.y, drawn.y);
    EXPECT_FLOAT_EQ(closeRect->screenRect.size.x, drawn.width);
    EXPECT_TRUE(AdOverlay::FilterPointer(false, {500.0f, 500.0f}));
    EXPECT_TRUE(AdOverlay::FilterPointer(true, {500.0f, 500.0f}))
        << "a tap beside the close button is swallowed";
    EXPECT_TRUE(AdOverlay::FilterKey(EKey::Space, true));
    EXPECT_TRUE(sdk.overlay().isOpen());
    for (int i = 0; i < 10; ++i) engine.Tick(0.25f);
    EXPECT_EQ(AdOverlay::Shown(), nullptr);
    ASSERT_EQ(watched.calls.size(), 1u);
    EXPECT_TRUE(watched.calls[0].first);

    Answers closed;
    Sdk::Get().ShowRewardedVideo("rv_revive", closed.Callback());
    const AdOverlay::Rect close = AdOverlay::CloseButton(1000, 2000);
    // The centre of the rectangle is a certain hit. Closing is immediate, but the false answer
    // still waits for a tick, just as the earlier true one did.
    EXPECT_TRUE(AdOverlay::FilterPointer(true, {close.x + close.width / 2, close.y + close.height / 2}));
    EXPECT_EQ(AdOverlay::Shown(), nullptr);
    EXPECT_TRUE(closed.calls.empty()) << "the answer waits for the next frame";
    engine.Tick(kFrame);
    ASSERT_EQ(closed.calls.size(), 1u);
    EXPECT_FALSE(closed.calls[0].first);
    EXPECT_FALSE(AdOverlay::FilterPointer(true, {500.0f, 500.0f})) << "input reaches the game again";

    // Escape closes early too; a paced interstitial is skipped, one that ignores the pacing shows.
    Answers escaped;
    Sdk::Get().ShowRewardedVideo("rv_freeze", escaped.Callback());
    EXPECT_TRUE(AdOverlay::FilterKey(EKey::Escape, true));
    engine.Tick(kFrame);
    ASSERT_EQ(escaped.calls.size(), 1u);
    EXPECT_FALSE(escaped.calls[0].first);
    Sdk::Get().ShowInterstitial("fs_level_win");
    EXPECT_EQ(AdOverlay::Shown(), nullptr) << "never straight after a rewarded video";
    // 125 ticks are 31.25 seconds, just over the default pacing of 30.
    for (int i = 0; i < 125; ++i) engine.Tick(0.25f);  // the pacing runs out
    Sdk::Get().ShowInterstitial("fs_level_win");
    EXPECT_EQ(AdOverlay::Shown(), &sdk.overlay());
    AdOverlay::FilterKey(EKey::Escape, true);
    Sdk::Get().ShowInterstitial("fs_end_game");
    EXPECT_EQ(AdOverlay::Shown(), nullptr) << "paced";
    bool paid = false;
    // The last argument lets this one through although the pacing has just refused another; its
    // callback comes once it has played out, within the 4 seconds ticked below.
    Sdk::Get().ShowInterstitialFor(
        nullptr, "rv_invincibility", [&] { paid = true; }, true);
    EXPECT_EQ(AdOverlay::Shown(), &sdk.overlay());
    for (int i = 0; i < 16; ++i) engine.Tick(0.25f);
    EXPECT_TRUE(paid);
}

// The pacing between interstitials comes from the stand-in's own remote item; a bad value keeps
// the default and is reported.
TEST_F(SdkStandInTest, InterstitialsKeepThePacingOfTheRemoteSettings) {
    struct Case {
        const char* name;
        const char* item;  // the AdPacing item, or nullptr for none
        float pacing;      // seconds the second interstitial waits
    };
    const Case cases[] = {
        {"default", nullptr, 30.0f},
        {"remote ten seconds", R"({"InterstitialSeconds": 10})", 10.0f},
        {"remote none", R"({"InterstitialSeconds": 0})", 0.0f},
        {"negative keeps the default", R"({"InterstitialSeconds": -5})", 30.0f},
        {"text keeps the default", R"({"InterstitialSeconds": "soon"})", 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopSdk::Options options;
        options.initDelaySeconds = 0.0f;
        options.interstitialSeconds = 1.0f;
        DesktopSdk& sdk = Install<DesktopSdk>(dir, options);
        nlohmann::json remote = nlohmann::json::object();
        // Without an item the AdPacing key is absent altogether, which is different from a present
        // but unusable value; both have to end at 30 seconds.
        if (c.item) remote["AdPacing"] = nlohmann::json::parse(c.item);
        sdk.SetRemoteSettings(remote);
        sdk.IsInitialized();  // starts the pump that initialises it
        engine.Tick(kFrame);
        ASSERT_TRUE(sdk.IsInitialized());
        Sdk::Get().ShowInterstitial("fs_level_win");
        ASSERT_EQ(AdOverlay::Shown(), &sdk.overlay()) << "the first one shows";
        for (int i = 0; i < 8 && AdOverlay::Shown(); ++i) engine.Tick(0.25f);  // watched to its end
        ASSERT_EQ(AdOverlay::Shown(), nullptr);
        // Stops two ticks short: 30 / 0.25 - 2 gives 118 ticks, or 29.5 seconds, and 10 gives 38.
        // The wait counts from the close of the first interstitial, since from its start the extra
        // second would already pass 30. A pacing of 0 gives -2, so the loop does not run.
        const int before = static_cast<int>(c.pacing / 0.25f) - 2;
        for (int i = 0; i < before; ++i) engine.Tick(0.25f);
        Sdk::Get().ShowInterstitial("fs_level_lost");
        if (c.pacing > 0.0f) {
            EXPECT_EQ(AdOverlay::Shown(), nullptr) << "too soon";
        }
        // One more second takes 29.5 to 30.5. With no pacing the request just made can itself be
        // on screen, and this second lets it finish.
        for (int i = 0; i < 4; ++i) engine.Tick(0.25f);
        Sdk::Get().ShowInterstitial("fs_level_lost");
        EXPECT_EQ(AdOverlay::Shown(), &sdk.overlay()) << "the pacing has run out";
        sdk.overlay().CloseEarly();
    }
}

// Years of play make a long log: the count comes from the newest game start in its tail.
TEST_F(SdkStandInTest, TheGameCountOfALongLogComesFromItsTail) {
    std::filesystem::create_directories(dir);
    {
        std::ofstream log(dir / DesktopSdk::cAnalyticsFile);
        log << R"({"event":"game_start","level":"1"})" << '\n';  // before starts carried their count
        const std::string padding(200, 'p');
        // Each game writes a start and a custom record, over 400 bytes together, so 2000 games
        // exceed 800,000 bytes. The last line is a custom record, which the search has to pass on
        // its way back to the start with 2000.
        for (int game = 1; game <= 2000; ++game)
            log << R"({"event":"game_start","game_count":)" << game << R"(,"pad":")" << padding << "\"}\n"
                << R"({"event":"custom","name":"x","pad":")" << padding << "\"}\n";
    }
    // Guards the premise: in a log that fits in the tail, reading from the end would prove
    // nothing.
    ASSERT_GT(std::filesystem::file_size(dir / DesktopSdk::cAnalyticsFile), 4 * AnalyticsLog::kTailBytes);
    DesktopSdk& sdk = Install<DesktopSdk>(dir, DesktopSdk::Options{});
    EXPECT_EQ(sdk.GameCount(), 2000);
    sdk.GameStarted("3", 0, 0, 0, "Purple Skin");
    EXPECT_EQ(sdk.GameCount(), 2001);
}

TEST_F(SdkStandInTest, TheGameCountSurvivesARestartThroughTheAnalyticsLog) {
    DesktopSdk::Options options;
    {
        DesktopSdk& sdk = Install<DesktopSdk>(dir, options);
        EXPECT_EQ(sdk.GameCount(), 0);
        sdk.GameStarted("1", 0, 0, 0, "Purple Skin");
        sdk.GameFinished(true, 100, "1", 12, 12, 0, 1);
        sdk.GameStarted("2", 12, 0, 0, "Purple Skin");
        sdk.SendEvent("offline_mode_popup", {{"Game_count", 2}}, "custom", {"a", "b", "c"});
        EXPECT_EQ(sdk.GameCount(), 2);
    }
    Sdk::Set(nullptr);
    // The temporary stream closes at the end of the statement, leaving a cut-off record with no
    // newline. A reopened log has to ignore it when counting and must not append to that same
    // line.
    std::ofstream(dir / DesktopSdk::cAnalyticsFile, std::ios::app)
        << R"({"event":"game_start","lev)";  // a kill

    DesktopSdk& again = Install<DesktopSdk>(dir, options);
    EXPECT_EQ(again.GameCount(), 2);
    again.CustomEvent("retry_button", {{"level_number", "2"}});
    Sdk::Set(nullptr);

    std::ifstream in(dir / DesktopSdk::cAnalyticsFile);
    std::vector<nlohmann::json> records;
    int torn = 0;
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            ++torn;
            continue;
        }
        records.push_back(j);
    }
    EXPECT_EQ(torn, 1);
    // Two starts, one finish and two events make five. Had retry_button been glued to the torn
    // record, both would fail to parse and only four would remain.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[1]["properties"]["number_near_miss"], 1);
    EXPECT_EQ(records[3]["properties"]["Game_count"], 2) << "an integer stays an integer";
    EXPECT_EQ(records[3]["providers"].size(), 3u);
    EXPECT_EQ(records[4]["name"], "retry_button");
}
