/*
 * Turns a string into positioned glyph quads and keeps them until an input changes. Glyphs
 * compares its inputs with the cached ones; on a difference BreakLines measures the text, the
 * scale is lowered until it fits, and Lay places the quads. Lay reads the byte ranges and widths
 * BreakLines left in the cache, so BreakLines must have run on the same text first.
 */
#include "platform/ui/Text.h"

namespace holdrun {

const Font* Text::ResolvedFont() const {
    if (font) return font.get();
    // The first answer is kept for the whole run, a null one too.
    static const std::shared_ptr<Font> fallback = Font::Default();
    return fallback.get();
}

float Text::BreakLines(const Font& f, float scale, float maxWidth) const {
    auto& lines = cache.lines;
    lines.clear();
    const std::string_view s = text;
    size_t lineBegin = 0, lastSpace = std::string::npos;
    float width = 0.0f, widthAtSpace = 0.0f, widest = 0.0f;
    size_t i = 0;
    while (i < s.size()) {
        const size_t at = i;
        const uint32_t cp = Font::NextCodepoint(s, i);
        if (cp == '\n') {
            lines.push_back({lineBegin, at, width});
            widest = std::max(widest, width);
            lineBegin = i;
            width = 0.0f;
            lastSpace = std::string::npos;
            continue;
        }
        const float adv = f.Advance(cp) * scale;
        if (wrap && cp != ' ' && width + adv > maxWidth && lastSpace != std::string::npos) {
            // Breaks at the last space, which belongs to neither line. With advances of 10 and a
            // width of 50, "abc defg" overflows at 'e': the line "abc" is stored with width 30,
            // and "de" is measured again as 20. A word with no space before it on its line runs
            // past the width.
            lines.push_back({lineBegin, lastSpace, widthAtSpace});
            widest = std::max(widest, widthAtSpace);
            lineBegin = lastSpace + 1;
            // Re-measure what follows the space on the new line.
            width = 0.0f;
            for (size_t k = lineBegin; k < i;) width += f.Advance(Font::NextCodepoint(s, k)) * scale;
            lastSpace = std::string::npos;
            continue;
        }
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        }
        width += adv;
    }
    // The remainder is stored even when empty, so a text ending in a newline has a blank last
    // line.
    lines.push_back({lineBegin, s.size(), width});
    return std::max(widest, width);
}

void Text::Lay(const Font& f, const ScreenRect& rect, float scale) const {
    const float lineH = f.lineHeight() * scale * lineSpacing;
    const float total = lineH * static_cast<float>(cache.lines.size());
    // The enum runs row by row, three to a row: LowerCenter is 7, so column 1 and row 2.
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = rect.max().y;
    if (row == 1) top = rect.min.y + (rect.size.y + total) * 0.5f;
    if (row == 2) top = rect.min.y + total;
    // Half of the spare line height goes above the glyphs. At scale 1, a line height of 60, ascent
    // 40 and descent -10 leave 10 spare, so the baseline is 5 + 40 = 45 below the top.
    float baseline = top - (lineH - (f.ascent() - f.descent()) * scale) * 0.5f - f.ascent() * scale;
    cache.quads.clear();
    const std::string_view s = text;
    for (const Line& line : cache.lines) {
        float x = rect.min.x;
        if (col == 1) x = rect.min.x + (rect.size.x - line.width) * 0.5f;
        if (col == 2) x = rect.max().x - line.width;
        glm::vec2 pen(x, baseline);
        for (size_t i = line.begin; i < line.end;) {
            GlyphQuad q;
            if (f.Quad(Font::NextCodepoint(s, i), pen, scale, q)) cache.quads.push_back(q);
        }
        baseline -= lineH;
    }
}

const std::vector<GlyphQuad>& Text::Glyphs(const ScreenRect& rect, float pixelScale) const {
    const Font* f = ResolvedFont();
    Cache& c = cache;
    // The public fields can be assigned without notice, so the inputs themselves are compared, the
    // text included.
    if (c.font == f && c.text == text && c.rect.min == rect.min && c.rect.size == rect.size &&
        c.pixelScale == pixelScale && c.fontSize == fontSize && c.lineSpacing == lineSpacing &&
        c.alignment == alignment && c.wrap == wrap && c.shrink == shrinkToFit)
        return c.quads;
    c.font = f;
    c.text = text;
    c.rect = rect;
    c.pixelScale = pixelScale;
    c.fontSize = fontSize;
    c.lineSpacing = lineSpacing;
    c.alignment = alignment;
    c.wrap = wrap;
    c.shrink = shrinkToFit;
    c.quads.clear();
    if (!f || text.empty() || !(pixelScale > 0.0f) || !std::isfinite(fontSize) || fontSize <= 0.0f)
        return c.quads;

    float scale = fontSize * pixelScale / f->bakeHeight();
    const float maxWidth = std::max(rect.size.x, 1.0f);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const float widest = BreakLines(*f, scale, maxWidth);
        if (!shrinkToFit) break;
        const float height = f->lineHeight() * scale * lineSpacing * static_cast<float>(c.lines.size());
        float fit = 1.0f;
        if (widest > rect.size.x && widest > 0.0f) fit = std::min(fit, rect.size.x / widest);
        if (height > rect.size.y && height > 0.0f) fit = std::min(fit, rect.size.y / height);
        // The tolerance absorbs rounding, so a text just scaled to the exact width ends the loop.
        if (fit >= 0.999f) break;
        // The floor keeps the scale above zero when the rectangle has no width or height.
        scale *= std::max(fit, 0.05f);
    }
    c.glyphScale = scale;
    Lay(*f, rect, scale);
    return c.quads;
}

}  // namespace holdrun
