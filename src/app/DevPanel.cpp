/*
 * Draws a Dear ImGui window over the finished game frame and sifts window events before the game
 * sees them. Show makes the ImGui context on first use and reloads the tuning rows. While the
 * panel is visible, Draw builds one ImGui frame per call, and its sections read live values and
 * write changes straight back. Level steps and tuning edits go through one SettingsManager
 * component, which Settings makes on demand. TakeEvent feeds ImGui, then lets the input gate
 * decide whether the panel or the game gets the input.
 */
#include "app/DevPanel.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/device/InputGate.h"
#include "play/GameManager.h"
#include "play/InitialSceneScript.h"
#include "render/FrameRenderer.h"
#include "services/SettingsManager.h"

namespace holdrun {
namespace {

constexpr float kMaxTimeScale = 3.0f;

// Reads the key member of the event union, so the caller must first know that this is a key event.
bool IsToggleKey(const SDL_Event& ev) {
    const SDL_Keycode k = ev.key.keysym.sym;
    return k == SDLK_F1 || k == SDLK_BACKQUOTE;
}

}  // namespace

DevPanel::DevPanel(SDL_Window* window, SDL_GLContext context, render::FrameRenderer& renderer)
    : window(window), glContext(context), renderer(renderer) {}

DevPanel::~DevPanel() {
    // Start sets the flag only when both backends are up, so a panel that never opened has nothing
    // to undo. The backends go before the context that holds their data, and the GL context must
    // still exist for the first of them to delete its objects.
    if (!startedB) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// ---- set-up ----

// The ImGui context and its GL objects are made the first time the panel opens, so a session
// that never opens it pays nothing.
bool DevPanel::Start() {
    if (startedB) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no window layout file in the player's folder
    ImGui::StyleColorsDark();
#if defined(HOLDRUN_GLES)
    // The OpenGL backend puts this line at the top of its shaders, so it has to suit the kind of
    // context the window made.
    const char* glsl = "#version 300 es";
#else
    const char* glsl = "#version 330 core";
#endif
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init(glsl)) {
        Log::Error("DevPanel", "the developer panel cannot start its drawing");
        ImGui::DestroyContext();
        return false;
    }
    startedB = true;
    return true;
}

void DevPanel::Show(bool on) {
    // A failed start leaves the panel hidden, and the next toggle tries again. Hiding needs no
    // context.
    if (on && !Start()) return;
    visibleB = on;
    if (on) {
        tuning.Refresh();
        // DrawTuningRows uses one index for both lists, so they are rebuilt together. This also
        // drops any edit under way.
        rowEdits.assign(tuning.rows().size(), RowEdit{});
    }
    ApplyLineSource();
}

// ---- frame ----

void DevPanel::Draw(Engine& engine, float workMs) {
    // Recorded while hidden too, so the plot already has its history when the panel opens. After
    // the write historyAt points at the oldest sample: slot 119 is followed by slot 0.
    workHistory[static_cast<size_t>(historyAt)] = workMs;
    historyAt = (historyAt + 1) % kHistory;
    if (!visibleB) return;
    const Uint64 began = SDL_GetPerformanceCounter();
    // Both backends go first: they hand ImGui its device objects, window size, elapsed time and
    // input, which NewFrame needs.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(340.0f, 520.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Developer (F1)")) {
        if (ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen)) DrawFrameFigures(engine);
        if (ImGui::CollapsingHeader("Time", ImGuiTreeNodeFlags_DefaultOpen)) DrawTimeScale();
        if (ImGui::CollapsingHeader("Physics", ImGuiTreeNodeFlags_DefaultOpen)) DrawPhysics();
        if (ImGui::CollapsingHeader("Level", ImGuiTreeNodeFlags_DefaultOpen)) DrawLevelSteps(engine);
        if (ImGui::CollapsingHeader("Tuning", ImGuiTreeNodeFlags_DefaultOpen)) DrawTuningRows(engine);
    }
    // End must follow Begin even when Begin returns false for a collapsed window.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Ticks to milliseconds: 20,000 ticks at 10,000,000 a second are 2 ms. The figures were drawn
    // before this line, so the panel shows the cost of its previous frame.
    panelMs = static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - began) * 1000.0 /
                                 static_cast<double>(SDL_GetPerformanceFrequency()));
}

void DevPanel::DrawFrameFigures(const Engine& engine) {
    const render::RenderStats& s = renderer.lastStats();
    ImGui::Text("%.0f fps  %.2f ms work (half-second mean)", static_cast<double>(renderer.framesPerSecond()),
                static_cast<double>(renderer.frameMilliseconds()));
    ImGui::SetNextItemWidth(-1.0f);  // a plot takes no negative size of its own
    // historyAt is passed as the plot's offset, which puts the oldest sample at the left and the
    // newest at the right.
    ImGui::PlotLines("##work", workHistory.data(), kHistory, historyAt, "frame work, 0..33 ms", 0.0f, 33.3f,
                     ImVec2(0.0f, 48.0f));
    ImGui::Text("draw calls %d  triangles %d", s.drawCalls, s.triangles);
    ImGui::Text("skinned vertices %d  culled %d", s.skinnedVertices, s.culled);
    ImGui::Text("objects %zu  routines %zu", engine.objectCount(), engine.routineCount());
    ImGui::Text("scene %s  frame %lld", engine.activeSceneName().c_str(),
                static_cast<long long>(Time::frameCount()));
    ImGui::Text("this panel %.2f ms  debug lines %d", static_cast<double>(panelMs),
                renderer.lastDebugLineCount());
    ImGui::Checkbox("overlay (F3)", &renderer.showOverlay);
}

void DevPanel::DrawTimeScale() {
    // Read afresh each frame, so a scale set by the game shows on the slider.
    float scale = Time::timeScale();
    ImGui::SetNextItemWidth(-90.0f);
    bool changed = ImGui::SliderFloat("time scale", &scale, 0.0f, kMaxTimeScale, "%.2f");
    if (ImGui::Button("pause")) {
        scale = 0.0f;
        changed = true;
    }
    ImGui::SameLine();
    if (ImGui::Button("1x")) {
        scale = 1.0f;
        changed = true;
    }
    ImGui::SameLine();
    ImGui::TextDisabled("(0 pauses)");
    // Only a change made here is written; on other frames the scale stays as the game left it.
    if (!changed) return;
    // The level's time manager also scales the physics step, so slow motion stays smooth; the
    // stored "Time Scale" is set again at the next level start.
    if (TimeManager* tm = TimeManager::instance.Get())
        tm->SetTimeScale(scale);
    else
        Time::SetTimeScale(scale);
}

void DevPanel::DrawPhysics() {
    if (!physicsLines) {
        ImGui::TextDisabled("physics debug view: not connected");
        return;
    }
    if (ImGui::Checkbox("collider outlines and contacts", &physicsViewB)) ApplyLineSource();
    if (physicsContactCount) ImGui::Text("contacts %zu", physicsContactCount());
}

void DevPanel::DrawLevelSteps(Engine& engine) {
    // One stored number with its two step operations. The key also serves as the row's label, and
    // the fallback is shown while nothing is stored.
    struct Step {
        const char* key;
        int fallback;
        void (SettingsManager::*down)();
        void (SettingsManager::*up)();
    };
    static constexpr Step kSteps[] = {
        {"Level", 0, &SettingsManager::SubtractUserLevel, &SettingsManager::AddUserLevel},
        {"Cycled Level", 1, &SettingsManager::SubtractCycledLevel, &SettingsManager::AddCycledLevel},
        {"Joy Score", 1, &SettingsManager::SubtractJoyScore, &SettingsManager::AddJoyScore},
    };
    for (const Step& step : kSteps) {
        // The arrow buttons have the same names in each row, so the key is pushed to keep their
        // ImGui ids apart.
        ImGui::PushID(step.key);
        if (ImGui::ArrowButton("down", ImGuiDir_Left)) (Settings(engine).*step.down)();
        ImGui::SameLine();
        if (ImGui::ArrowButton("up", ImGuiDir_Right)) (Settings(engine).*step.up)();
        ImGui::SameLine();
        ImGui::Text("%s  %d", step.key, Preferences::GetInt(step.key, step.fallback));
        ImGui::PopID();
    }
    // Looks through the handle instead of calling Settings, so drawing the label does not create
    // the component; until it exists the label says 3.
    const int tapsLeft = settings ? settings->defaultTapsLeft() : 3;
    char label[48];
    // ImGui takes the id from the part after the three hash signs, so the button stays the same
    // one while the count in its label changes.
    std::snprintf(label, sizeof label, "write defaults (%d more taps)###defaults", tapsLeft);
    if (ImGui::Button(label)) {
        SettingsManager& s = Settings(engine);
        // A count that is higher after the call than before is taken to mean that the defaults
        // were written and the countdown began again.
        const int before = s.defaultTapsLeft();
        s.SetDefaultSetting();
        if (s.defaultTapsLeft() > before) Show(true);  // written: the ranges follow the new values
    }
    ImGui::SameLine();
    if (ImGui::Button("play")) Settings(engine).Play();
}

void DevPanel::DrawTuningRows(Engine& engine) {
    const auto& rows = tuning.rows();
    ImGui::PushItemWidth(-160.0f);
    for (size_t i = 0; i < rows.size(); ++i) {
        const TuningRow& row = rows[i];
        ImGui::PushID(static_cast<int>(i));
        const char* name = row.name.data();  // the keys are literals, so they end in a zero
        RowEdit& edit = rowEdits[i];
        // An idle row follows the stored value each frame. A row being dragged must not, or the
        // old stored value would overwrite the drag.
        if (!edit.editingB) edit.value = Preferences::GetInt(row.name, 0);
        int& value = edit.value;
        switch (row.kind) {
            case ETuningRowKind::Toggle: {
                // Only a stored 1 shows as on. A click is saved at once, with no drag to wait for.
                bool on = value == 1;
                if (ImGui::Checkbox(name, &on)) Settings(engine).SetToggleValue(row.name, on);
                break;
            }
            case ETuningRowKind::Slider:
                ImGui::SliderInt(name, &value, row.minValue, row.maxValue, "%d",
                                 ImGuiSliderFlags_AlwaysClamp);
                break;
            case ETuningRowKind::Free:
                ImGui::DragInt(name, &value, 0.25f);
                break;
        }
        // A drag is saved once, when it is let go, rather than on every frame of it.
        edit.editingB = ImGui::IsItemActive();
        // Both item queries refer to the widget just drawn, so nothing may be drawn in between.
        // Dragging 5 to 9 leaves 9 in the row's edit; on the frame of release that 9 is saved
        // once, and the next frame reads the stored value again.
        if (row.kind != ETuningRowKind::Toggle && ImGui::IsItemDeactivatedAfterEdit())
            Settings(engine).SetSliderValue(row.name, static_cast<float>(value));
        ImGui::PopID();
    }
    ImGui::PopItemWidth();
}

// ---- events ----

bool DevPanel::TakeEvent(const SDL_Event& ev) {
    const bool key = ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP;
    if (key && IsToggleKey(ev)) {
        // Key repeat is ignored so that holding the key does not flip the panel back and forth.
        // The release is taken as well, so the game sees neither half of the press.
        if (ev.type == SDL_KEYDOWN && !ev.key.repeat) Show(!visibleB);
        return true;
    }
    if (visibleB) ImGui_ImplSDL2_ProcessEvent(&ev);
    // What ImGui wants was decided in its last frame, the one on screen when the event came.
    const bool wantsPointer = visibleB && ImGui::GetIO().WantCaptureMouse;
    // The visibility test comes first because GetIO needs a context, and there is none before the
    // panel first opens.
    const bool wantsKeys = visibleB && ImGui::GetIO().WantCaptureKeyboard;
    const auto gate = [&](EGateInput input, size_t code = 0) {
        return inputGate.Take(input, code, wantsPointer, wantsKeys);
    };
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button goes through the gate, which pairs presses with releases. The
            // other buttons are simply withheld while ImGui wants the pointer.
            return ev.button.button == SDL_BUTTON_LEFT ? gate(EGateInput::PointerDown) : wantsPointer;
        case SDL_MOUSEBUTTONUP:
            return ev.button.button == SDL_BUTTON_LEFT ? gate(EGateInput::PointerUp) : wantsPointer;
        case SDL_MOUSEMOTION:
            return gate(EGateInput::PointerMove);
        case SDL_KEYDOWN:
            // The scancode names the physical key, so a release matches its press whatever the
            // layout.
            return gate(EGateInput::KeyDown, static_cast<size_t>(ev.key.keysym.scancode));
        case SDL_KEYUP:
            return gate(EGateInput::KeyUp, static_cast<size_t>(ev.key.keysym.scancode));
        default:
            // Other events, the mouse wheel among them, still reach the game even when ImGui has
            // had them.
            return false;
    }
}

// ---- helpers ----

// The lines cost a frame's collection, so they are drawn only while the panel shows them.
void DevPanel::ApplyLineSource() {
    // The checkbox state is kept while the panel is hidden, so the lines come back when it opens
    // again.
    if (!visibleB || !physicsViewB) {
        renderer.SetDebugLineSource(nullptr);
        return;
    }
    // physicsLines is looked up on each call, so replacing or clearing it later needs no new
    // source here.
    renderer.SetDebugLineSource([this](std::vector<render::DebugLine>& out) {
        if (physicsLines) physicsLines(out);
    });
}

// The panel's operations are those of the game's tuning panel component, on an object of the
// panel's own that outlives scene loads.
SettingsManager& DevPanel::Settings(Engine& engine) {
    SettingsManager* s = settings.Get();
    if (!s) {
        GameObject* holder = engine.CreateGameObject("Developer Panel");
        engine.DontDestroyOnLoad(holder);
        s = holder->AddComponent<SettingsManager>();
        settings = s;
    }
    // Worked out on each call, since the game manager and its limit may differ from one scene to
    // the next.
    const GameManager* gm = GameManager::gameManager.Get();
    const int tracks = static_cast<int>(ContentLibrary::Tracks().size()) - 1;  // index 0 is outside the cycle
    // A limit of at least 1 from the game manager wins. Otherwise 11 tracks give 10, and an empty
    // library gives -1, which is raised to 1. The size is cast before the subtraction, so it
    // cannot wrap round.
    s->maxLevel = std::max(1, gm && gm->maxCycledLevel >= 1 ? gm->maxCycledLevel : tracks);
    return *s;
}

}  // namespace holdrun
