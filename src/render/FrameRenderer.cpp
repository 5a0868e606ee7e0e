/*
 * Owns the GPU cache and shaders and runs the passes of a frame in a fixed order: scene, debug
 * lines, interface, overlay. Later passes paint over earlier ones. The scene and interface add to
 * one set of figures, reset at the start of the frame, and the frame number is handed down so the
 * cache can tell what is still in use.
 */
#include "render/FrameRenderer.h"

#include <cstdio>

#include "platform/data/Log.h"

namespace holdrun::render {

bool FrameRenderer::Init() {
    // The passes take the shader library in their own Init, so it is built first.
    if (!shaders.Build()) return false;
    if (!scene.Init(cache, shaders) || !ui.Init(cache, shaders)) return false;
    debugLines.Init(cache, shaders);
    overlay.resize(4);
    for (auto& line : overlay) line.reserve(64);
    Log::Info("Render", std::string("drawing with ") +
                            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void FrameRenderer::SetTiming(float framesPerSecond, float frameMilliseconds) {
    fps = framesPerSecond;
    frameMs = frameMilliseconds;
}

void FrameRenderer::Render(int width, int height) {
    ++frame;
    stats.Reset();
    scene.Render(width, height, frame, stats);
    const glm::mat4* viewProj = scene.lastViewProj();
    // The lines reuse the scene's camera matrix; without one there is nothing to place them with.
    debugLineCount = viewProj ? debugLines.Draw(*viewProj, frame) : 0;
    ui.Render(width, height, frame, stats);
    if (showOverlay) {
        // The overlay reports the frame it is drawn over, without counting itself.
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.0f fps  %.2f ms", static_cast<double>(fps),
                      static_cast<double>(frameMs));
        overlay[0].assign(buf);
        std::snprintf(buf, sizeof buf, "draw calls %d", stats.drawCalls);
        overlay[1].assign(buf);
        std::snprintf(buf, sizeof buf, "triangles %d", stats.triangles);
        overlay[2].assign(buf);
        std::snprintf(buf, sizeof buf, "skinned vertices %d  culled %d", stats.skinnedVertices, stats.culled);
        overlay[3].assign(buf);
        RenderStats overlayCost;
        ui.DrawOverlay(overlay, width, height, frame, overlayCost);
    }
    // Entries idle for over 120 frames go, looked for once in 60 frames.
    if (frame % 60 == 0) cache.Sweep(frame);
}

}  // namespace holdrun::render
