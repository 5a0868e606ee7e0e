#pragma once
// A UTF-8 text in its rectangle: size in canvas units, alignment, optional word wrap, and a
// shrink that keeps a long text inside a narrow rectangle (a portrait phone, a translation
// longer than English). The glyph quads are laid out again only when something changed.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace holdrun {

enum class ETextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text final : public ComponentOf<Text, Graphic> {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    std::shared_ptr<Font> font;  // nullptr: Font::Default()
    float fontSize = 48.0f;
    ETextAnchor alignment = ETextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    bool wrap = false;
    bool shrinkToFit = true;
    bool shadow = true;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.35f};

    const Font* ResolvedFont() const;
    // The glyphs of the text laid out in `rect` at `pixelScale` pixels per canvas unit.
    const std::vector<GlyphQuad>& Glyphs(const ScreenRect& rect, float pixelScale) const;
    float lastGlyphScale() const { return cache.glyphScale; }  // pixels per bake pixel, after shrinking

  private:
    struct Line {
        size_t begin;
        size_t end;
        float width;
    };
    void Lay(const Font& f, const ScreenRect& rect, float glyphScale) const;
    float BreakLines(const Font& f, float glyphScale, float maxWidth) const;

    struct Cache {
        std::string text;
        ScreenRect rect;
        float pixelScale = -1.0f;
        float fontSize = -1.0f;
        float lineSpacing = -1.0f;
        ETextAnchor alignment = ETextAnchor::MiddleCenter;
        bool wrap = false;
        bool shrink = false;
        const Font* font = nullptr;
        float glyphScale = 1.0f;
        std::vector<GlyphQuad> quads;
        std::vector<Line> lines;
    };
    mutable Cache cache;
};

}  // namespace holdrun
