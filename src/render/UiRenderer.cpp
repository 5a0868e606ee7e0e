/*
 * Turns canvases and overlay lines into textured quads and sends them through one StreamBuffer.
 * Both entry points follow the same path: Begin() sets the shader and GL state, the Add functions
 * call Use() and then queue quads, and a closing Flush() draws what is left. Use() is what splits
 * batches, so a quad queued before its Use() call would be drawn with the previous texture. Depth
 * testing is off, which makes the order of queuing the order of painting.
 */
#include "render/UiRenderer.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace holdrun::render {

bool UiRenderer::Init(GpuCache& cache, ShaderLibrary& library) {
    // Only the addresses are kept, so the cache and the library must outlive this renderer.
    gpu = &cache;
    lib = &library;
    stream.Init();
    canvases.reserve(8);
    font = Font::Default();
    return true;
}

void UiRenderer::Begin(int width, int height) {
    const auto& u = lib->stream;
    glUseProgram(u.program.id());
    // One unit is one pixel, with the origin at the bottom left and y pointing up. The floor of 1
    // keeps a window of zero size from dividing by zero in the matrix.
    const glm::mat4 ortho = glm::orthoLH_NO(0.0f, static_cast<float>(std::max(width, 1)), 0.0f,
                                            static_cast<float>(std::max(height, 1)), -1.0f, 1.0f);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(ortho));
    glUniform4f(u.fog, 0.0f, 0.0f, 0.0f, 0.0f);
    glUniform1i(u.tex, 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Other passes may have bound their own textures since the last time, so the first Use() has
    // to bind again.
    boundTexture = nullptr;
}

void UiRenderer::Use(const Texture2D* texture, RenderStats& stats) {
    if (texture == boundTexture) return;
    // The queued quads belong to the old texture and must be drawn before the binding changes.
    Flush(stats);
    boundTexture = texture;
    glBindTexture(GL_TEXTURE_2D, gpu->Texture(texture, frameNow));
}

void UiRenderer::Flush(RenderStats& stats) {
    if (stream.empty()) return;
    stats.triangles += stream.Draw();
    ++stats.drawCalls;
}

void UiRenderer::AddRect(const glm::vec2& a, const glm::vec2& b, const glm::vec2& ua, const glm::vec2& ub,
                         const glm::vec4& c) {
    stream.Quad({{a.x, a.y, 0.0f}, {ua.x, ua.y}, c}, {{a.x, b.y, 0.0f}, {ua.x, ub.y}, c},
                {{b.x, b.y, 0.0f}, {ub.x, ub.y}, c}, {{b.x, a.y, 0.0f}, {ub.x, ua.y}, c});
}

void UiRenderer::AddImage(const Image& image, const ScreenRect& rect, float pixelScale, RenderStats& stats) {
    const glm::vec4 c = image.color;
    // Written as a negated comparison so that a NaN alpha is rejected too.
    if (!(c.w > 0.0f) || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    glm::vec2 min = rect.min, max = rect.max();
    if (!image.texture) {
        const Texture2D* white = font ? font->atlas().get() : Texture2D::White().get();
        // Both corners get this same coordinate, so the whole panel samples a single white point
        // and shows the plain image colour.
        const glm::vec2 uv = font ? font->whiteUV() : glm::vec2(0.5f);
        Use(white, stats);
        if (image.filled) max.x = min.x + (max.x - min.x) * Clamp01(image.fillAmount);
        if (max.x > min.x) AddRect(min, max, uv, uv, c);
        return;
    }
    const Texture2D& tex = *image.texture;
    Use(&tex, stats);
    glm::vec2 uvMin(image.uvRect.x, image.uvRect.y);
    glm::vec2 uvMax = uvMin + glm::vec2(image.uvRect.z, image.uvRect.w);
    if (image.preserveAspect) {
        // Fits the shown part of the texture inside the rectangle and centres it. A 200x100
        // texture shown whole in a 100x100 rectangle has aspect 2 against 1, so the width stays
        // 100 and the height becomes 50.
        const float texAspect = static_cast<float>(tex.width()) * image.uvRect.z /
                                std::max(static_cast<float>(tex.height()) * image.uvRect.w, 1e-6f);
        const float rectAspect = rect.size.x / rect.size.y;
        glm::vec2 size = rect.size;
        if (texAspect > rectAspect)
            size.y = rect.size.x / texAspect;
        else
            size.x = rect.size.y * texAspect;
        min = rect.center() - size * 0.5f;
        max = min + size;
    }
    // Position and texture coordinates are cut by the same fraction, so a fill of 0.25 shows the
    // left quarter of the image instead of squeezing all of it.
    if (image.filled) {
        const float f = Clamp01(image.fillAmount);
        max.x = min.x + (max.x - min.x) * f;
        uvMax.x = uvMin.x + (uvMax.x - uvMin.x) * f;
        if (max.x <= min.x) return;
    }
    if (image.sliceBorder <= 0.0f || image.filled) {
        AddRect(min, max, uvMin, uvMax, c);
        return;
    }
    // Nine slices: corners keep their size, edges stretch one way, the middle both.
    const glm::vec2 size = max - min;
    // The border is capped at half the shorter side so that opposite corners can't overlap. With
    // both scales at 1, a border of 30 in a 100x40 rectangle becomes 20; the middle row then has
    // no height and the loop below skips it.
    const float b =
        std::min(image.sliceBorder * image.sliceScale * pixelScale, std::min(size.x, size.y) * 0.5f);
    // Taken from the uncapped border: 16 texels of a 64-wide texture are 0.25, and a corner drawn
    // smaller still shows its whole artwork.
    const glm::vec2 ub(image.sliceBorder / static_cast<float>(tex.width()),
                       image.sliceBorder / static_cast<float>(tex.height()));
    const float xs[4] = {min.x, min.x + b, max.x - b, max.x};
    const float ys[4] = {min.y, min.y + b, max.y - b, max.y};
    const float us[4] = {uvMin.x, uvMin.x + ub.x, uvMax.x - ub.x, uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + ub.y, uvMax.y - ub.y, uvMax.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (xs[x + 1] > xs[x] && ys[y + 1] > ys[y])
                AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
}

void UiRenderer::AddText(const Text& text, const ScreenRect& rect, float pixelScale, RenderStats& stats) {
    const Font* f = text.ResolvedFont();
    if (!f || text.text.empty() || !(text.color.w > 0.0f)) return;
    const auto& quads = text.Glyphs(rect, pixelScale);
    if (quads.empty()) return;
    Use(f->atlas().get(), stats);
    if (text.shadow && text.shadowColor.w > 0.0f) {
        // The shadow's drop grows with the glyphs but is at least one pixel: scale 1 and a bake
        // height of 50 give 3 pixels down and 1.5 to the right.
        const float d = std::max(1.0f, text.lastGlyphScale() * f->bakeHeight() * 0.06f);
        const glm::vec2 off(d * 0.5f, -d);
        glm::vec4 sc = text.shadowColor;
        // Scaling by the text's alpha makes the shadow fade along with its text.
        sc.w *= text.color.w;
        // All shadows are queued before any glyph, so no letter is darkened by its neighbour's
        // shadow.
        for (const GlyphQuad& q : quads) AddRect(q.min + off, q.max + off, q.uvMin, q.uvMax, sc);
    }
    for (const GlyphQuad& q : quads) AddRect(q.min, q.max, q.uvMin, q.uvMax, text.color);
}

void UiRenderer::Render(int width, int height, int64_t frame, RenderStats& stats) {
    frameNow = frame;
    Canvas::Sorted(canvases);
    // Leaving before Begin() keeps the GL state untouched when there is nothing to show.
    if (canvases.empty()) return;
    Begin(width, height);
    for (Canvas* canvas : canvases) {
        canvas->Layout(width, height);
        for (const Canvas::Item& item : canvas->drawList()) {
            if (!item.graphic->IsActiveAndEnabled()) continue;
            const ScreenRect& r = item.rect->screenRect;
            if (const Image* image = ComponentCast<Image>(item.graphic))
                AddImage(*image, r, item.rect->pixelScale, stats);
            else if (const Text* text = ComponentCast<Text>(item.graphic))
                AddText(*text, r, item.rect->pixelScale, stats);
        }
    }
    // The last batch has no later Use() to push it out. Blending and depth writes are then put
    // back, while the depth test and face culling are still off on return.
    Flush(stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void UiRenderer::DrawOverlay(const std::vector<std::string>& lines, int width, int height, int64_t frame,
                             RenderStats& stats) {
    // Looked up once, on the first call, and then held for the rest of the program; a null result
    // is kept as well.
    static const std::shared_ptr<Font> mono = Font::Mono();
    if (!mono || lines.empty()) return;
    frameNow = frame;
    Begin(width, height);
    // Sized by the shorter side, so turning a phone keeps the text size: 1080 gives 1.2, while 360
    // would give 0.4 and is raised to 0.5.
    const float scale = std::clamp(static_cast<float>(std::min(width, height)) / 900.0f, 0.5f, 1.5f);
    const float lineH = mono->lineHeight() * scale;
    float widest = 0.0f;
    for (const auto& l : lines) {
        float w = 0.0f;
        // NextCodepoint() moves i past the character it reads, which is why the loop has no step
        // of its own.
        for (size_t i = 0; i < l.size();) w += mono->Advance(Font::NextCodepoint(l, i)) * scale;
        widest = std::max(widest, w);
    }
    const float pad = 8.0f * scale;
    // The box hangs from the top edge, as y points up. At height 900 and scale 1, three lines of
    // 20 pixels put its bottom at 900 - 60 - 16 = 824.
    const glm::vec2 boxMin(
        0.0f, static_cast<float>(height) - lineH * static_cast<float>(lines.size()) - 2.0f * pad);
    const glm::vec2 boxMax(widest + 2.0f * pad, static_cast<float>(height));
    Use(mono->atlas().get(), stats);
    AddRect(boxMin, boxMax, mono->whiteUV(), mono->whiteUV(), glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
    // The pen marks the baseline, so the first line sits one ascent below the padding.
    glm::vec2 pen(pad, static_cast<float>(height) - pad - mono->ascent() * scale);
    for (const auto& l : lines) {
        pen.x = pad;
        for (size_t i = 0; i < l.size();) {
            GlyphQuad q;
            if (mono->Quad(Font::NextCodepoint(l, i), pen, scale, q))
                AddRect(q.min, q.max, q.uvMin, q.uvMax, glm::vec4(0.85f, 1.0f, 0.85f, 1.0f));
        }
        pen.y -= lineH;
    }
    Flush(stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace holdrun::render
