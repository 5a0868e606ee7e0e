#pragma once
// One frame on screen: the 3D scene, the debug lines (when a source is set), then the interface,
// then (when switched on) the developer overlay with frames per second, frame time, draw calls and
// triangles. Needs a current OpenGL
// 3.3 core (or ES 3.0) context from Init on.
#include <string>
#include <utility>
#include <vector>

#include "render/DebugLines.h"
#include "render/GpuCache.h"
#include "render/RenderStats.h"
#include "render/SceneRenderer.h"
#include "render/ShaderLibrary.h"
#include "render/UiRenderer.h"

namespace holdrun::render {

class FrameRenderer {
  public:
    bool Init();
    void Render(int width, int height);

    bool showOverlay = false;
    // What the window measured, shown by the overlay.
    void SetTiming(float framesPerSecond, float frameMilliseconds);
    float framesPerSecond() const { return fps; }
    float frameMilliseconds() const { return frameMs; }
    const RenderStats& lastStats() const { return stats; }
    // World-space lines drawn with the scene camera; an empty source draws none. Like the
    // overlay, they are not counted in the frame's figures.
    void SetDebugLineSource(DebugLines::Source source) { debugLines.source = std::move(source); }
    int lastDebugLineCount() const { return debugLineCount; }
    const GpuCache& gpuCache() const { return cache; }

  private:
    GpuCache cache;
    ShaderLibrary shaders;
    SceneRenderer scene;
    UiRenderer ui;
    DebugLines debugLines;
    RenderStats stats;
    std::vector<std::string> overlay;
    float fps = 0.0f;
    float frameMs = 0.0f;
    int64_t frame = 0;
    int debugLineCount = 0;
};

}  // namespace holdrun::render
