// holdrun: the game in a window. Hold the left mouse button, a touch or Space to run; release to
// stop (on a jump track a tap runs and each later tap jumps). Esc in a race pauses it; Esc elsewhere or
// closing the window quits the way the game expects (its quit hooks save).
//
//   holdrun [--hold] [--data-dir DIR] [--size WxH] [--lang LOCALE] [--content DIR]
//       the window; with --hold the game plays itself as below (a demo, and a way to time races);
//       --lang (ja_JP, de, ...) stands in for the system's preferred locale
//   holdrun --screenshot FILE.png --frames N [--hold] [--data-dir DIR] [--lang LOCALE]
//       runs at a fixed 1/60 s step until the level has been on screen for N frames (counted from
//       the first frame its track is assembled), writes the last frame and exits. With --hold it
//       plays as a player who holds through every race and taps the end panel's main button; on a
//       jump track it taps at each jump trigger and carries on from a tutorial's stop.
//   --track NAME [--start-distance D] plays the track NAME (its name or its file's name) with the
//       player starting D metres along it, so any obstacle can be looked at without playing to it.
//   --gallery [--start-distance D] plays a track made of every obstacle kind, one after another,
//       each moving with its default settings; like --screenshot, it leaves the saved progress alone.
//   --dev-panel opens the developer panel from the start (F1 or the backquote toggles it), and so
//       shows it in a screenshot.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/DevPanel.h"
#include "app/SdlAudioDevice.h"
#include "app/SdlHaptics.h"
#include "app/SdlSystemLocale.h"
#include "app/TemporaryFolder.h"
#include "content/ContentLibrary.h"
#include "content/GalleryTrack.h"
#include "content/RunnerBody.h"
#include "content/SimPolicies.h"
#include "economy/ShopManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Localization.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/device/Haptics.h"
#include "platform/device/Input.h"
#include "platform/device/SystemLocale.h"
#include "platform/physics/PhysicsDebug.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "play/GameManager.h"
#include "play/GameSeeds.h"
#include "play/InitialSceneScript.h"
#include "play/JumpTutorialHelper.h"
#include "play/LevelJump.h"
#include "play/LevelOverride.h"
#include "play/SavedKeys.h"
#include "render/FrameRenderer.h"
#include "render/Screenshot.h"
#include "runner/PersScript.h"
#include "services/LanguageSelector.h"
#include "slicing/CutWorker.h"
#include "track/TrackParentScript.h"
#include "ui/PauseScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/UIManager.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOLDRUN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(HOLDRUN_ASAN)
// The display stack (SDL's X11 back end, GLX, Mesa) keeps a few hundred bytes past its teardown,
// from libraries it loads itself, so no suppression can name them. Our own code is checked for
// leaks by the headless tests, which build and play the same scenes.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
#endif

namespace fs = std::filesystem;
using namespace holdrun;

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;

struct Options {
    std::string screenshot;
    int frames = 0;
    bool hold = false;
    bool devPanel = false;
    std::string dataDir;
    std::string lang;  // overrides the system's locale
    std::string contentDir;
    std::string track;  // a track's name or its file's name without ".json"
    bool gallery = false;
    float startDistance = 0.0f;
    bool noCuts = false;
    int width = 540;  // portrait 9:16
    int height = 960;
    std::string show;         // a screen to bring up for a screenshot
    std::string scene;        // "map" or "shop": where the game opens
    std::string skin;         // the skin the shop opens on
    int level = 0;            // 0: the saved progress
    std::string environment;  // a name or an index of content/looks/environments.json
    bool loadScreen = false;
    bool cameraAnimations = false;
};

// A run longer than a day of frames is a typo.
constexpr unsigned long long kMaxFrames = 60ull * 60 * 60 * 24;

// "WxH", each side in [64, 16384].
CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const size_t x = text.find('x');
            std::string w = text.substr(0, x), h = x == std::string::npos ? "" : text.substr(x + 1);
            const CLI::Validator side = cli::DecimalIn(64, 16384);
            if (x == std::string::npos || !side(w).empty() || !side(h).empty())
                return "'" + text + "' is not WxH with each side in [64, 16384]";
            return {};
        },
        "WxH");
}

bool ParseSize(const std::string& text, Options& o) {
    return std::sscanf(text.c_str(), "%dx%d", &o.width, &o.height) == 2;
}

// The user data folder: --data-dir, then HOLDRUN_DATA_DIR, then SDL's preference path.
fs::path DataDir(const Options& o, bool& temporary) {
    temporary = false;
    if (!o.dataDir.empty()) return o.dataDir;
    if (const char* env = std::getenv("HOLDRUN_DATA_DIR"); env && *env) return env;
    if (!o.screenshot.empty() || o.gallery) {
        // A screenshot or a look at the gallery never touches a player's progress.
        if (std::optional<fs::path> folder = MakeTemporaryFolder("holdrun-shot")) {
            temporary = true;
            return *folder;
        }
    }
    if (char* pref = SDL_GetPrefPath("Holdrun", "Holdrun")) {
        fs::path p = pref;
        SDL_free(pref);
        return p;
    }
    return fs::current_path() / "userdata";
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int drawableW = 0, drawableH = 0;
    int windowW = 0, windowH = 0;

    bool Open(const Options& o) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window =
            SDL_CreateWindow("Holdrun", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            Log::Error("Window", std::string("cannot open a window: ") + SDL_GetError());
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) {
            Log::Error("Window", std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
            return false;
        }
        SDL_GL_SetSwapInterval(o.screenshot.empty() ? 1 : 0);
        Resized();
        return true;
    }
    void Resized() {
        SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
        SDL_GetWindowSize(window, &windowW, &windowH);
        Input::SetScreenSize(drawableW, drawableH);
    }
    // Window coordinates, y down, to drawable pixels, y up (the game measures from the bottom).
    glm::vec2 ToScreen(float x, float y) const {
        const float sx = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
        const float sy = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
        return {x * sx, static_cast<float>(drawableH) - y * sy};
    }
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

bool MapKey(SDL_Keycode k, EKey& out) {
    switch (k) {
        case SDLK_SPACE:
            out = EKey::Space;
            return true;
        case SDLK_ESCAPE:
            out = EKey::Escape;
            return true;
        case SDLK_RETURN:
            out = EKey::Return;
            return true;
        case SDLK_F3:
            out = EKey::F3;
            return true;
        case SDLK_LEFT:
            out = EKey::Left;
            return true;
        case SDLK_RIGHT:
            out = EKey::Right;
            return true;
        case SDLK_UP:
            out = EKey::Up;
            return true;
        case SDLK_DOWN:
            out = EKey::Down;
            return true;
        default:
            return false;
    }
}

// Window events to the game's input queue. The first finger is also the primary pointer, as
// the mouse is; SDL's own touch-to-mouse mirroring is off so a touch counts once.
void Pump(Window& w, render::FrameRenderer& renderer, Engine& engine, DevPanel& panel) {
    static SDL_FingerID primary = -1;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (panel.TakeEvent(ev)) continue;
        switch (ev.type) {
            case SDL_QUIT:
                engine.RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) w.Resized();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (ev.key.repeat) break;
                EKey key;
                if (!MapKey(ev.key.keysym.sym, key)) break;
                const bool down = ev.type == SDL_KEYDOWN;
                // Escape under an ad closes the ad; in a race it pauses; elsewhere it quits.
                if (AdOverlay::FilterKey(key, down)) break;
                Input::QueueKey(key, down);
                if (down && key == EKey::Escape && !PauseScreen::WantsEscape()) engine.RequestQuit();
                if (down && key == EKey::F3) renderer.showOverlay = !renderer.showOverlay;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                const glm::vec2 p =
                    w.ToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                if (!AdOverlay::FilterPointer(down, p)) Input::QueuePointer(down, p);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                const glm::vec2 p =
                    w.ToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
                if (!AdOverlay::FilterPointerMove(p)) Input::QueuePointerMove(p);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch coordinates are fractions of the window.
                const glm::vec2 p = w.ToScreen(ev.tfinger.x * static_cast<float>(w.windowW),
                                               ev.tfinger.y * static_cast<float>(w.windowH));
                const int id = static_cast<int>(ev.tfinger.fingerId);
                const ETouchPhase phase = ev.type == SDL_FINGERDOWN ? ETouchPhase::Began
                                          : ev.type == SDL_FINGERUP ? ETouchPhase::Ended
                                                                    : ETouchPhase::Moved;
                // One decision for the touch and the pointer it mirrors: the overlay has already
                // acted on the touch, so the pointer is not offered to it again. The primary
                // finger is followed even under the overlay, or a finger lifted there would
                // stay primary for good.
                const bool taken = AdOverlay::FilterTouch(id, phase, p);
                if (!taken) Input::QueueTouch(id, phase, p);
                if (ev.type == SDL_FINGERDOWN && primary < 0) {
                    primary = ev.tfinger.fingerId;
                    if (!taken) Input::QueuePointer(true, p);
                } else if (ev.tfinger.fingerId == primary) {
                    if (ev.type == SDL_FINGERUP) {
                        if (!taken) Input::QueuePointer(false, p);
                        primary = -1;
                    } else if (!taken) {
                        Input::QueuePointerMove(p);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
}

// Screenshot runs with --hold play as a player who holds through every race: the pointer is held
// in the lower middle of the screen (the start area) from the level's start, lifted when the race
// ends, and once the end panel's buttons show, a tap on its main button (next level after a win,
// restart after a loss) goes on to the next race.
class HoldPolicy {
  public:
    bool tapsEndScreen = true;
    void Apply(const Window& w) {
        GameManager* gm = GameManager::gameManager.Get();
        if (gm != level.Get()) {
            level = gm;
            wait = 0;
            tapping = false;
            fingerStartedB = false;
            if (pressed) {
                Input::QueuePointer(false, HoldPoint(w));
                pressed = false;
                return;
            }
        }
        if (!gm) return;
        if (gm->win || gm->lose) {
            if (pressed) {
                Input::QueuePointer(false, HoldPoint(w));
                pressed = false;
                return;
            }
            if (!tapsEndScreen) return;
            const Button* button = gm->EndScreenMainButton();
            const auto* rect = button ? button->gameObject()->GetComponent<RectTransform>() : nullptr;
            if (!rect || ++wait < kReadFrames) return;  // counted while it shows
            tapping = !tapping;
            Input::QueuePointer(tapping, rect->screenRect.center());
            return;
        }
        if (const PersScript* player = PersScript::playerPersScript.Get();
            player && player->jumpGameplay && gm->gameStarted) {
            Jump(w, *gm, *player);
            return;
        }
        if (pressed) return;
        Input::QueuePointer(true, HoldPoint(w));
        pressed = true;
    }

  private:
    // On a jump track: a tap at each jump trigger, and one to carry on at a tutorial's stop once
    // its hint has been read.
    void Jump(const Window& w, const GameManager& gm, const PersScript& player) {
        if (!fingerStartedB) {
            finger.StartRace(gm);
            fingerStartedB = true;
        }
        const JumpTutorialHelper* tutorial = Engine::Get().FindObjectOfType<JumpTutorialHelper>();
        bool want = false;
        if (tutorial && tutorial->waitingForTapB)
            want = ++wait % kReadFrames == 0;
        else
            want = finger.WantsPress(player, kFixedStep);
        if (want == pressed) return;
        Input::QueuePointer(want, HoldPoint(w));
        pressed = want;
    }

    static constexpr int kReadFrames = 90;  // a player looks at the panel before tapping
    static glm::vec2 HoldPoint(const Window& w) {
        return {static_cast<float>(w.drawableW) * 0.5f, static_cast<float>(w.drawableH) * 0.3f};
    }
    Handle<GameManager> level;
    bool pressed = false;
    bool tapping = false;
    int wait = 0;
    SimTimingFinger finger{false, {}, 1u};
    bool fingerStartedB = false;
};

// Brings up one screen for a screenshot of it: the win and loss screens as a race ends, the pause
// panel in a race, the settings over the waiting level; "start" and "game" need nothing.
class ShowScreenHook {
  public:
    explicit ShowScreenHook(std::string screen) : screen(std::move(screen)) {}
    void Apply() {
        GameManager* gm = GameManager::gameManager.Get();
        if (done || !gm || gm->leavingB) return;
        if (screen == "settings") {
            if (SettingsScreen* s = UIManager::Settings.Get()) s->EnableScreen();
            done = true;
            return;
        }
        if (!gm->gameStarted) return;
        done = true;
        if (screen == "win") {
            gm->SaveGems(10);
            gm->Win(0);
        } else if (screen == "lose") {
            gm->Lose();
            gm->ShowPlace(1);
        } else if (screen == "pause") {
            if (PauseScreen* p = PauseScreen::Instance.Get()) p->Pause();
        }
    }

  private:
    std::string screen;
    bool done = false;
};

// What a screenshot run measured over the frames it counted.
struct ShotStats {
    int frames = 0;
    float workSum = 0.0f, workMax = 0.0f;
    int minDraws = 1 << 30, maxDraws = 0;
    void Add(float workMs, int draws, int) {
        ++frames;
        workSum += workMs;
        workMax = std::max(workMax, workMs);
        minDraws = std::min(minDraws, draws);
        maxDraws = std::max(maxDraws, draws);
    }
};

// Screenshot frames count from the first frame the level can be seen: the game scene with its
// track assembled where it is raced.
bool LevelOnScreen(const Engine& engine) {
    // The shop has no track: it is on screen once it is the active scene.
    if (InitialSceneScript::firstScene == 2) return engine.activeSceneIndex() == 2;
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    return engine.activeSceneIndex() == 1 && GameManager::gameManager && track && track->trackIsReady;
}

// --track and --start-distance, checked against the loaded tracks; a mistake names what is known.
bool ChooseTrack(const Options& o) {
    const auto& tracks = ContentLibrary::Tracks();
    std::string known;
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!tracks[i]) continue;
        const TrackData& t = *tracks[i];
        const std::string stem = fs::path(t.file).stem().string();
        if (o.gallery ? t.file == "gallery" : o.track == t.name || o.track == stem) {
            const float finish = t.FinishTrackDistance();
            if (o.startDistance >= finish) {
                std::fprintf(
                    stderr, "holdrun: --start-distance %g lies at or past the finish of %s, at %.2f m\n",
                    static_cast<double>(o.startDistance), t.name.c_str(), static_cast<double>(finish));
                return false;
            }
            LevelOverride::trackIndex = static_cast<int>(i);
            LevelOverride::startDistance = o.startDistance;
            return true;
        }
        known += (known.empty() ? "" : ", ") + stem + " (\"" + t.name + "\")";
    }
    std::fprintf(stderr, "holdrun: --track %s: no such track; the tracks are %s\n", o.track.c_str(),
                 known.c_str());
    return false;
}

// --environment NAME|INDEX against the environment table; false, with the known ones named, when
// it is none of them.
bool ChooseEnvironment(const std::string& wanted) {
    const auto& environments = ContentLibrary::Environments().environments;
    std::string known;
    for (size_t i = 0; i < environments.size(); ++i) {
        const std::string& name = environments[i].name;
        if (wanted == std::to_string(i) || CLI::detail::to_lower(wanted) == CLI::detail::to_lower(name)) {
            LevelOverride::environment = static_cast<int>(i);
            return true;
        }
        known += (known.empty() ? "" : ", ") + name + " (" + std::to_string(i) + ")";
    }
    std::fprintf(stderr, "holdrun: --environment %s: no such environment; the environments are %s\n",
                 wanted.c_str(), known.c_str());
    return false;
}

// The content, and the track the command line asks for; false when there is nothing to play.
bool LoadContent(const Options& o) {
    const fs::path content = o.contentDir.empty() ? ContentLibrary::DefaultDir() : fs::path(o.contentDir);
    ContentLibrary::Load(content);
    if (!ContentLibrary::HasTrack()) {
        Log::Error("Window",
                   "no track in " + (content / "tracks").string() + " can be loaded; nothing to play");
        return false;
    }
    if (o.gallery) ContentLibrary::AddTrack(GalleryTrack::Build());
    return (o.track.empty() && !o.gallery) || ChooseTrack(o);
}

int Run(const Options& o) {
    const fs::path content = ContentLibrary::Dir();
    bool temporary = false;
    const fs::path dataDir = DataDir(o, temporary);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    Preferences::Open(dataDir / "prefs.db");
    if (o.level > 0)
        LevelJump::StoreReached(o.level, static_cast<int>(ContentLibrary::Tracks().size()),
                                ContentLibrary::Progression().bosses);
    // The level map is what the game scene shows before a race that is not a quick restart.
    if (o.scene == "map") Preferences::SetInt(keys::QuickStart, 0);
    if (o.scene == "shop") InitialSceneScript::firstScene = 2;
    ShopManager::previewOnOpen = o.skin;
    Scenes::enemyLoadScreen = o.loadScreen;
    Scenes::cameraAnimations = o.cameraAnimations;
    DesktopSdk::Options sdkOptions;
    if (!o.screenshot.empty()) sdkOptions.adsAvailable = false;  // nothing covers a screenshot
    Sdk::Set(std::make_unique<DesktopSdk>(dataDir, sdkOptions));
    if (o.screenshot.empty()) Haptics::Set(std::make_unique<SdlHaptics>());
    Audio::SetDevice(std::make_unique<SdlAudioDevice>());  // without a sound card the game plays silently

    // A screenshot is the same race every time; a player's races differ.
    GameSeeds::StartSession(o.screenshot.empty() ? static_cast<uint32_t>(SDL_GetPerformanceCounter()) : 1u);

    if (o.lang.empty()) {
        SystemLocale::Set(SdlSystemLocale::Read());
    } else {
        const SystemLanguage lang = SystemLocale::FromLocaleName(o.lang);
        if (lang == SystemLanguage::Unknown)
            Log::Warning("Window", "--lang " + o.lang + " names no language the game knows; English is used");
        SystemLocale::Set(lang);
    }
    LanguageSelector::textsDirectory = content / "i18n";
    // The font bakes the characters of every language's texts, so a switch of language later
    // finds its glyphs already in the atlas.
    Font::textsDirectory = content / "i18n";
    Localization::Load(content / "i18n", LanguageSelector::LanguageFor(SystemLocale::Current()));

    int status = 0;
    {
        Window w;
        if (!w.Open(o)) return 1;
        render::FrameRenderer renderer;
        if (!renderer.Init()) {
            Log::Error("Window", "the renderer cannot start");
            return 1;
        }
        Engine engine;
        DevPanel panel(w.window, w.context, renderer);
        // The panel's physics view reads the active world; the line list is kept between frames.
        std::vector<PhysicsDebugLine> physicsLines;
        panel.physicsLines = [&physicsLines](std::vector<render::DebugLine>& out) {
            physicsLines.clear();
            Physics::CollectDebugLines(physicsLines);
            for (const PhysicsDebugLine& l : physicsLines) out.push_back({l.from, l.to, l.color});
        };
        panel.physicsContactCount = [] { return Physics::ContactCount(); };
        if (o.devPanel) panel.Show(true);
        w.Resized();
        engine.onDraw = [&] { renderer.Render(w.drawableW, w.drawableH); };
        Scenes::RegisterAll();
        Scenes::windowed = true;  // the loading scene adds the frame pacing a real clock needs
        engine.LoadSceneNow(0);

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        float fpsWindow = 0.0f, workSum = 0.0f;
        int fpsFrames = 0;
        bool swapWaits = true;
        auto began = Clock::now();  // of the game scene: the loading scene's frames say little
        bool inGame = false;
        long totalFrames = 0;
        double totalWorkMs = 0.0;
        HoldPolicy hold;
        ShowScreenHook showScreen(o.show);
        hold.tapsEndScreen = o.show.empty();  // a shot of an end screen stays on it
        int gameFrames = 0;
        ShotStats shot;
        while (!engine.quitRequested()) {
            Pump(w, renderer, engine, panel);
            const auto start = Clock::now();
            float dt = std::chrono::duration<float>(start - last).count();
            last = start;
            if (!o.screenshot.empty()) dt = kFixedStep;
            if (o.hold) hold.Apply(w);
            if (!o.show.empty()) showScreen.Apply();
            engine.Tick(dt);
            const float workMs = std::chrono::duration<float, std::milli>(Clock::now() - start).count();
            panel.Draw(engine, workMs);
            // Frames per second and the frame's own work, averaged over half a second.
            fpsWindow += dt;
            workSum += workMs;
            ++fpsFrames;
            if (!inGame && engine.activeSceneIndex() == 1) {
                inGame = true;
                began = Clock::now();
            }
            if (inGame) {
                ++totalFrames;
                totalWorkMs += workMs;
            }
            if (fpsWindow >= 0.5f) {
                // Far more frames than the display shows: the swap does not wait for it.
                if (Time::targetFrameRate() > 0 && static_cast<float>(fpsFrames) / fpsWindow >
                                                       1.25f * static_cast<float>(Time::targetFrameRate()))
                    swapWaits = false;
                renderer.SetTiming(static_cast<float>(fpsFrames) / fpsWindow,
                                   workSum / static_cast<float>(fpsFrames));
                fpsWindow = workSum = 0.0f;
                fpsFrames = 0;
            }
            if (!o.screenshot.empty() && LevelOnScreen(engine)) {
                const auto& s = renderer.lastStats();
                shot.Add(workMs, s.drawCalls, s.triangles);
                if (++gameFrames >= o.frames) {
                    if (!render::Screenshot::SavePng(o.screenshot, w.drawableW, w.drawableH)) {
                        std::fprintf(stderr, "holdrun: screenshot %s was not written\n",
                                     o.screenshot.c_str());
                        status = 1;
                        break;
                    }
                    std::printf(
                        "screenshot %s: %dx%d after %d frames; last frame %d draw calls, %d triangles; "
                        "per frame %d..%d draw calls, work %.2f ms mean, %.2f ms max\n",
                        o.screenshot.c_str(), w.drawableW, w.drawableH, gameFrames, s.drawCalls, s.triangles,
                        shot.minDraws, shot.maxDraws, static_cast<double>(shot.workSum / shot.frames),
                        static_cast<double>(shot.workMax));
                    break;
                }
            }
            SDL_GL_SwapWindow(w.window);
            // Without a vertical sync that holds the loop back (a virtual display, a driver that
            // ignores the swap interval), the game's target frame rate caps it.
            const int target = Time::targetFrameRate();
            if (o.screenshot.empty() && target > 0 && !swapWaits) {
                const float spent = std::chrono::duration<float>(Clock::now() - start).count();
                const float wait = 1.0f / static_cast<float>(target) - spent;
                if (wait > 0.001f) SDL_Delay(static_cast<Uint32>(wait * 1000.0f));
            }
        }
        if (engine.quitRequested()) {
            const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
            char line[160];
            std::snprintf(
                line, sizeof line,
                "quit after %ld frames of play in %.1f s: %.0f frames per second, frame work %.2f ms mean",
                totalFrames, seconds, seconds > 0.0 ? static_cast<double>(totalFrames) / seconds : 0.0,
                totalFrames ? totalWorkMs / static_cast<double>(totalFrames) : 0.0);
            Log::Info("Window", line);
        }
    }
    Sdk::Set(nullptr);
    Haptics::Set(nullptr);
    Audio::SetDevice(nullptr);
    Preferences::Close();
    if (temporary) fs::remove_all(dataDir, ec);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string size;
    CLI::App app(
        "The game in a window. Hold the left mouse button, a touch or Space to run; release to stop.",
        "holdrun");
    app.add_flag(
        "--hold", o.hold,
        "play by itself: hold through every race (tap the jumps of a jump track) and tap the end panel");
    app.add_flag("--no-cuts", o.noCuts, "blades pass through the runners instead of cutting them");
    app.add_flag("--dev-panel", o.devPanel, "open the developer panel from the start (F1 toggles it)");
    app.add_option("--data-dir", o.dataDir,
                   "the saved data folder (default: HOLDRUN_DATA_DIR, then the system's)");
    app.add_option("--size", size, "the window's size (default 540x960)")->check(WindowSize());
    app.add_option("--lang", o.lang,
                   "play in the language of LOCALE (ja_JP, en, ...) instead of the system's");
    app.add_option("--content", o.contentDir, "the content folder (default: found beside the program)");
    CLI::Option* shot =
        app.add_option("--screenshot", o.screenshot, "write the last frame to this PNG file and exit");
    CLI::Option* frames =
        app.add_option("--frames", o.frames, "frames of the level on screen before the shot")
            ->transform(cli::DecimalIn(1, kMaxFrames));
    app.add_option("--show", o.show, "bring up a screen for the shot (with --hold for those of a race)")
        ->check(CLI::IsMember({"start", "game", "win", "lose", "settings", "pause"}));
    CLI::Option* scene = app.add_option("--scene", o.scene, "open the level map or the shop")
                             ->check(CLI::IsMember({"map", "shop"}));
    app.add_option("--skin", o.skin, "with --scene shop: open the shop on this skin (its preset name)")
        ->needs(scene);
    app.add_option("--level", o.level, "start at level N, as if the levels before it had been won")
        ->transform(cli::DecimalIn(1, 1000000));
    app.add_flag("--load-screen", o.loadScreen,
                 "open the first level with the runners' line-up, then load it afresh");
    app.add_flag("--camera-animations", o.cameraAnimations,
                 "open a restarted race with the bots walking on before the count-down");
    app.add_option("--environment", o.environment,
                   "dress the level in this environment (its name or index) instead of its block's");
    shot->needs(frames);
    frames->needs(shot);
    CLI::Option* track = app.add_option("--track", o.track, "play this track (its name or its file's name)");
    CLI::Option* gallery =
        app.add_flag("--gallery", o.gallery, "play a track of every obstacle kind, each with its defaults")
            ->excludes(track);
    CLI::Option* start = app.add_option("--start-distance", o.startDistance,
                                        "start the player this many metres along the track")
                             ->check(cli::DecimalNumberIn(0.0, 5000.0));
    app.callback([start, track, gallery] {
        if (start->count() > 0 && track->count() == 0 && gallery->count() == 0)
            throw CLI::RequiresError("--start-distance", "--track or --gallery");
    });
    if (const int status = cli::Parse(app, argc, argv); status >= 0) return status;
    if (!size.empty()) ParseSize(size, o);
    if (!LoadContent(o)) return 1;
    RunnerBody::bladesCutBodies = !o.noCuts;
    // The window is where the cutting threads pay: the plane cut leaves the frame. A screenshot
    // cuts inline, so its pieces are there on the same frame every time.
    CutWorker::UseThreads = o.screenshot.empty();
    if (!o.environment.empty() && !ChooseEnvironment(o.environment)) {
        std::fputs(CLI::Formatter().make_usage(&app, app.get_name()).c_str(), stderr);
        return 2;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "holdrun: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    const int status = Run(o);
    SDL_Quit();
    return status;
}
