#pragma once
// Draws the interface canvases over the scene in pixel space: images (plain, nine-sliced,
// filled) and texts, in each canvas's drawing order. Consecutive elements that sample the same
// texture go out in one draw; untextured images sample the font atlas's white texel, so panels
// and their labels batch together. Also draws the developer overlay's lines.
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "render/GpuCache.h"
#include "render/RenderStats.h"
#include "render/ShaderLibrary.h"
#include "render/StreamBuffer.h"

namespace holdrun {
class Image;
class Text;
}  // namespace holdrun

namespace holdrun::render {

class UiRenderer {
  public:
    bool Init(GpuCache& cache, ShaderLibrary& library);
    void Render(int width, int height, int64_t frame, RenderStats& stats);
    // Lines of text in a dark box at the top-left corner.
    void DrawOverlay(const std::vector<std::string>& lines, int width, int height, int64_t frame,
                     RenderStats& stats);

  private:
    void Begin(int width, int height);
    void Use(const Texture2D* texture, RenderStats& stats);
    void Flush(RenderStats& stats);
    void AddRect(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin, const glm::vec2& uvMax,
                 const glm::vec4& color);
    void AddImage(const Image& image, const ScreenRect& rect, float pixelScale, RenderStats& stats);
    void AddText(const Text& text, const ScreenRect& rect, float pixelScale, RenderStats& stats);

    GpuCache* gpu = nullptr;
    ShaderLibrary* lib = nullptr;
    StreamBuffer stream;
    std::vector<Canvas*> canvases;
    const Texture2D* boundTexture = nullptr;
    int64_t frameNow = 0;
    std::shared_ptr<Font> font;
};

}  // namespace holdrun::render
