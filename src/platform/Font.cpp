/*
 * Bakes a TrueType font into one texture atlas and lays out text from it. Load packs the glyphs of
 * a fixed set of code points, keeps them sorted for Find and turns the coverage into a white
 * texture with alpha. Drawing text then means taking code points from a UTF-8 string with
 * NextCodepoint and passing each to Quad, which places it and moves the pen. Advance gives the
 * same step for measuring. Both fall back to a question mark for characters the font lacks.
 */
#include "platform/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/Log.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace holdrun {

// Pairs stb's packed box with its code point, because glyphs missing from the font are left out
// and position alone no longer identifies one.
struct Font::Glyph {
    uint32_t codepoint;
    stbtt_packedchar packed;
};

namespace {

constexpr int kAtlasSize = 1024;
constexpr int kWhiteRows = 4;  // the atlas's last rows stay white, out of the packer's reach
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// Covers count code points from first on: 0x20 with 95 runs to 0x7E.
struct Range {
    uint32_t first;
    uint32_t count;
};
// Basic Latin, Latin-1, Latin Extended-A, Greek, Cyrillic, and the dashes, quotes, bullet,
// ellipsis and star an interface uses.
constexpr Range kRanges[] = {{0x20, 95},   {0xA0, 96},  {0x100, 128}, {0x370, 144}, {0x400, 256},
                             {0x2010, 24}, {0x2605, 1}, {0x2713, 1},  {0xFFFD, 1}};

}  // namespace

// Defined here, where Glyph is a complete type and the stored glyphs can be destroyed.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, float bakePixelHeight) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The empty test comes first, since stb reads header bytes from the buffer without knowing its
    // length. The buffer must also outlive the packing below, as info points into it.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::Once(ELogLevel::Error, "font:" + file.string(), "Font",
                  "cannot read the font " + file.string() + "; texts using it are not drawn");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    // NaN and infinity become 48; other heights are held between 8 and 96.
    font->pixelHeight = std::isfinite(bakePixelHeight) ? Clamp(bakePixelHeight, 8.0f, 96.0f) : 48.0f;
    const float scale = stbtt_ScaleForPixelHeight(&info, font->pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units times scale give pixels at the baked height: an ascent of 1500 at a scale of 0.02
    // is 30. The descent is normally negative, as it lies below the baseline.
    font->ascentPx = static_cast<float>(ascent) * scale;
    font->descentPx = static_cast<float>(descent) * scale;
    font->lineGapPx = static_cast<float>(gap) * scale;

    std::vector<unsigned char> alpha(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pack;
    // The packer is told the atlas is 1020 rows high, which keeps glyphs out of the last four. The
    // stride is still the full width, and one pixel of padding separates neighbours.
    stbtt_PackBegin(&pack, alpha.data(), kAtlasSize, kAtlasSize - kWhiteRows, kAtlasSize, 1, nullptr);
    std::vector<stbtt_packedchar> packed;
    for (const Range& r : kRanges) {
        const size_t base = packed.size();
        // Grown before the pointer for this range is taken, because resizing can move the array.
        packed.resize(base + r.count);
        stbtt_PackFontRange(&pack, ttf.data(), 0, font->pixelHeight, static_cast<int>(r.first),
                            static_cast<int>(r.count), packed.data() + base);
    }
    stbtt_PackEnd(&pack);
    std::fill(alpha.end() - kAtlasSize * kWhiteRows, alpha.end(), static_cast<unsigned char>(255));
    // Lands at y = 1024 - 2 = 1022, the border between two white rows, so filtered sampling there
    // mixes white with white.
    font->whiteTexel =
        glm::vec2(2.5f, static_cast<float>(kAtlasSize) - kWhiteRows * 0.5f) / static_cast<float>(kAtlasSize);

    size_t k = 0;
    for (const Range& r : kRanges) {
        // k counts skipped code points too, because it has to stay in step with packed, which has
        // an entry for each code point of the ranges.
        for (uint32_t c = 0; c < r.count; ++c, ++k) {
            const uint32_t cp = r.first + c;
            // A code point the font lacks packs as an empty box with no advance; leave it out.
            if (cp != 0x20 && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
            font->glyphs.push_back({cp, packed[k]});
        }
    }
    // Find does a binary search and depends on this order.
    std::sort(font->glyphs.begin(), font->glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });

    auto tex = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize);
    tex->name = "Font atlas " + file.filename().string();
    tex->repeat = false;
    tex->mipmaps = false;
    std::vector<uint8_t>& px = tex->EditPixels();
    for (size_t i = 0; i < alpha.size(); ++i) {
        // Colour is white everywhere and only alpha varies, so filtering at glyph edges brings in
        // no dark fringe.
        px[i * 4 + 0] = 255;
        px[i * 4 + 1] = 255;
        px[i * 4 + 2] = 255;
        px[i * 4 + 3] = alpha[i];
    }
    tex->Apply();
    font->atlasTexture = std::move(tex);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    // Runs once even when several threads ask together. A null result from a failed load is kept,
    // so callers must be ready for null.
    std::call_once(once, [] { font = Load(std::string(kFontDir) + "DejaVuSans-Bold.ttf"); });
    return font;
}

std::shared_ptr<Font> Font::Mono() {
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    std::call_once(once, [] { font = Load(std::string(kFontDir) + "DejaVuSansMono.ttf", 32.0f); });
    return font;
}

const Font::Glyph* Font::Find(uint32_t cp) const {
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), cp,
                               [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
    if (it != glyphs.end() && it->codepoint == cp) return &*it;
    return nullptr;
}

// In pixels at the baked height, so a caller that draws scaled must multiply by the same scale it
// gives Quad. Control characters take no width.
float Font::Advance(uint32_t cp) const {
    if (cp < 0x20) return 0.0f;
    const Glyph* g = Find(cp);
    if (!g) g = Find('?');
    return g ? g->packed.xadvance : 0.0f;
}

// False means there is nothing to draw, but the pen may still have moved: a glyph with an empty
// box, such as a space, advances it. Control characters leave it alone.
bool Font::Quad(uint32_t cp, glm::vec2& pen, float scale, GlyphQuad& out) const {
    if (cp < 0x20) return false;
    const Glyph* g = Find(cp);
    if (!g) g = Find('?');
    if (!g) return false;
    const stbtt_packedchar& p = g->packed;
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    // stb's boxes are y-down from the baseline; ours are y-up.
    out.min = glm::vec2(pen.x + p.xoff * scale, pen.y - p.yoff2 * scale);
    out.max = glm::vec2(pen.x + p.xoff2 * scale, pen.y - p.yoff * scale);
    // The bottom edge takes y1, the larger atlas row, to match the flipped box.
    out.uvMin = glm::vec2(static_cast<float>(p.x0) * inv, static_cast<float>(p.y1) * inv);
    out.uvMax = glm::vec2(static_cast<float>(p.x1) * inv, static_cast<float>(p.y0) * inv);
    pen.x += p.xadvance * scale;
    return p.x1 > p.x0 && p.y1 > p.y0;
}

// Needs i below s.size(). Each call moves i forward by at least one byte, bad input included, so a
// loop over the string ends. Malformed input gives 0xFFFD.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    uint32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the string uses up the rest of it.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops at the offending byte instead of passing it, so it can begin the next
            // character: C3 41 gives 0xFFFD and then the letter A.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        // Each following byte adds six bits: E2 80 A2 goes from 0x2 to 0x80 to 0x2022, the bullet.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    // Smallest value that needs each length. C0 80 decodes to 0, below 0x80, and is rejected as
    // overlong, as are surrogates and values above 0x10FFFF.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

}  // namespace holdrun
