#pragma once
// The developer panel over the game window, on Dear ImGui: the stored tuning rows and the level
// steps, the time scale, the physics debug view and the frame figures. Hidden at start and
// toggled with F1 or the backquote; while hidden it makes no ImGui frame and takes no input
// beyond the toggle key.
#include <SDL2/SDL.h>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/device/InputGate.h"
#include "render/DebugLines.h"
#include "services/TuningRows.h"

namespace holdrun {

class Engine;
class SettingsManager;
namespace render {
class FrameRenderer;
}

class DevPanel {
  public:
    // The physics debug view: collider outlines and contacts as lines, and the contact count.
    // Unset until the window connects them to the physics world.
    render::DebugLines::Source physicsLines;
    std::function<size_t()> physicsContactCount;

    DevPanel(SDL_Window* window, SDL_GLContext context, render::FrameRenderer& renderer);
    ~DevPanel();
    DevPanel(const DevPanel&) = delete;
    DevPanel& operator=(const DevPanel&) = delete;

    void Show(bool on);
    bool visible() const { return visibleB; }

    // After the game's frame is drawn and before the swap (and before a screenshot is taken).
    // `workMs` is what the game's frame cost.
    void Draw(Engine& engine, float workMs);

    // A window event before the game sees it: true when the panel takes it. A press the game saw
    // reaches the game on its release even over the panel, so a held run never sticks.
    bool TakeEvent(const SDL_Event& ev);

  private:
    static constexpr int kHistory = 120;
    struct RowEdit {
        int value = 0;  // while a row is dragged, its value; saved when it is let go
        bool editingB = false;
    };

    bool Start();
    void DrawFrameFigures(const Engine& engine);
    void DrawTimeScale();
    void DrawPhysics();
    void DrawLevelSteps(Engine& engine);
    void DrawTuningRows(Engine& engine);
    void ApplyLineSource();
    SettingsManager& Settings(Engine& engine);

    SDL_Window* window;
    SDL_GLContext glContext;
    render::FrameRenderer& renderer;
    bool startedB = false;
    bool visibleB = false;
    bool physicsViewB = false;
    InputGate inputGate;
    Handle<SettingsManager> settings;
    TuningRows tuning;
    std::vector<RowEdit> rowEdits;
    std::array<float, kHistory> workHistory{};
    int historyAt = 0;
    float panelMs = 0.0f;
};

}  // namespace holdrun
