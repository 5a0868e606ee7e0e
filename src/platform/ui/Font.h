#pragma once
// A TrueType font baked once into a glyph atlas (stb_truetype): Latin, Greek and Cyrillic at one
// pixel height, scaled when drawn, plus any further code points asked for at bake time, taken
// from a fallback font where the first one lacks them (Japanese from IPA Gothic). Text is UTF-8;
// a code point the atlas lacks draws as '?'.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/data/Math.h"
#include "platform/scene/Texture2D.h"

namespace holdrun {

struct GlyphQuad {
    glm::vec2 min{0.0f};  // pixels, y up
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

class Font {
  public:
    // Code points to bake beyond the built-in ranges. Those the font itself lacks come from
    // `fallbackFile`; a fallback that cannot be read is reported once and they draw as '?'.
    struct Coverage {
        std::vector<uint32_t> codepoints;
        std::filesystem::path fallbackFile;
    };
    static constexpr const char* cJapaneseFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

    // Reads and bakes a font file; a missing or unreadable file is reported once and gives nullptr.
    static std::shared_ptr<Font> Load(const std::filesystem::path& file, float bakePixelHeight = 48.0f);
    static std::shared_ptr<Font> Load(const std::filesystem::path& file, float bakePixelHeight,
                                      const Coverage& extra);
    // What the interface's texts need: the kana and fullwidth forms, and every code point of the
    // texts (*.json) in `textsDir` (none when it is empty or unreadable), with IPA Gothic behind.
    // Only the ideographs the texts use are baked, which keeps the atlas small.
    static Coverage InterfaceCoverage(const std::filesystem::path& textsDir);
    // Where Default() looks for the texts when it bakes; set before the first use.
    static inline std::filesystem::path textsDirectory;
    // DejaVu Sans Bold from the system fonts with InterfaceCoverage(textsDirectory), loaded on
    // first use; nullptr when DejaVu is missing.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> Mono();  // DejaVu Sans Mono, for the developer overlay

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::shared_ptr<Texture2D>& atlas() const { return atlasTexture; }
    float bakeHeight() const { return pixelHeight; }
    float ascent() const { return ascentPx; }    // above the baseline, at bake height
    float descent() const { return descentPx; }  // below the baseline (negative)
    float lineHeight() const { return ascentPx - descentPx + lineGapPx; }
    // A texel of the atlas that is opaque white, so untextured quads batch with text.
    glm::vec2 whiteUV() const { return whiteTexel; }

    // True when the code point has a glyph of its own rather than the '?' stand-in.
    bool Has(uint32_t codepoint) const { return Find(codepoint) != nullptr; }
    // Advance of one code point at bake height; 0 for a control character.
    float Advance(uint32_t codepoint) const;
    // The quad of one glyph with its pen at `pen` (baseline, y up) at bake height times `scale`;
    // advances the pen. False for glyphs with nothing to draw (space).
    bool Quad(uint32_t codepoint, glm::vec2& pen, float scale, GlyphQuad& out) const;

    // Decodes one UTF-8 code point at `i` and moves `i` past it; malformed bytes give U+FFFD.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

  private:
    Font() = default;
    struct Glyph;
    const Glyph* Find(uint32_t codepoint) const;

    std::shared_ptr<Texture2D> atlasTexture;
    std::vector<Glyph> glyphs;  // sorted by code point
    float pixelHeight = 48.0f;
    float ascentPx = 0.0f, descentPx = 0.0f, lineGapPx = 0.0f;
    glm::vec2 whiteTexel{0.0f};
    glm::vec2 texelSize{1.0f};  // of the atlas, in UV units
};

}  // namespace holdrun
