/*
 * Bakes a TrueType file into one texture and answers glyph lookups from it. Load gathers the
 * wanted code points, packs them into the first atlas size that holds them, and builds a glyph
 * list sorted by code point. Advance and Quad search that list through Find, with '?' in place of
 * what is absent. InterfaceCoverage supplies extra characters, read out of text documents with
 * NextCodepoint. Packing and the later reading of its results must go through the characters in
 * the same order, as slots are matched by position alone.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/DataReader.h"
#include "platform/data/FileRead.h"
#include "platform/data/Log.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace holdrun {

struct Font::Glyph {
    uint32_t codepoint;
    stbtt_packedchar packed;
};

namespace {

constexpr int kWhiteRows = 4;  // the atlas's last rows stay white, out of the packer's reach
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

struct Range {
    uint32_t first;
    uint32_t count;
};
// Basic Latin, Latin-1, Latin Extended-A, Greek, Cyrillic, and the dashes, quotes, bullet,
// ellipsis and star an interface uses.
constexpr Range kRanges[] = {{0x20, 95},   {0xA0, 96},  {0x100, 128}, {0x370, 144}, {0x400, 256},
                             {0x2010, 24}, {0x2605, 1}, {0x2713, 1},  {0xFFFD, 1}};
// CJK punctuation, hiragana, katakana; fullwidth forms.
constexpr Range kJapaneseRanges[] = {{0x3000, 0x100}, {0xFF00, 0x61}};
// The smallest atlas everything fits in; the Latin-only fonts take the first.
constexpr struct { int width, height; } kAtlasSizes[] = {{1024, 1024}, {2048, 1024}, {2048, 2048}};

// The ranges are half-open: {0x20, 95} covers 0x20 to 0x7E and leaves out 0x7F.
bool InRanges(uint32_t cp) {
    for (const Range& r : kRanges)
        if (cp >= r.first && cp < r.first + r.count) return true;
    return false;
}

// Empty when the file cannot be used; the caller reports a font that does not load.
std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;  // the largest CJK fonts are about 20 MiB
    std::string text, problem;
    if (!FileRead::Whole(file, kMaxFontBytes, text, problem)) return {};
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The info keeps pointing into the ttf bytes, so the vector must stay alive and unchanged for as
// long as the info is used.
bool InitFont(stbtt_fontinfo& info, const std::vector<unsigned char>& ttf) {
    if (ttf.empty()) return false;
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    return offset >= 0 && stbtt_InitFont(&info, ttf.data(), offset);
}

// Walks nested arrays and objects down to their strings. Iterating an object yields its values, so
// keys add nothing, and repeated characters stay in until SortUnique.
void CollectCodepoints(const nlohmann::json& j, std::vector<uint32_t>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (size_t i = 0; i < s.size();) out.push_back(Font::NextCodepoint(s, i));
    } else if (j.is_structured()) {
        for (const auto& item : j) CollectCodepoints(item, out);
    }
}

// std::unique drops only neighbouring equals, hence the sort first.
void SortUnique(std::vector<uint32_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

Font::~Font() = default;

Font::Coverage Font::InterfaceCoverage(const std::filesystem::path& textsDir) {
    Coverage c;
    c.fallbackFile = cJapaneseFontFile;
    for (const Range& r : kJapaneseRanges)
        for (uint32_t k = 0; k < r.count; ++k) c.codepoints.push_back(r.first + k);
    std::error_code ec;
    if (!textsDir.empty() && std::filesystem::is_directory(textsDir, ec)) {
        // Using the error code instead of exceptions, a failure part way ends the loop and keeps
        // what was collected so far.
        for (std::filesystem::directory_iterator it(textsDir, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            // A file that cannot be used is the texts loader's to report; here it adds nothing.
            DataReader reader;
            if (reader.Load(it->path())) CollectCodepoints(*reader.Root().Json(), c.codepoints);
        }
    }
    // Load bakes the built-in ranges anyway, so keeping those code points here would only repeat
    // them.
    std::erase_if(c.codepoints, [](uint32_t cp) { return cp < 0x20 || InRanges(cp); });
    SortUnique(c.codepoints);
    return c;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, float bakePixelHeight) {
    return Load(file, bakePixelHeight, Coverage{});
}

// Returns null only when the main font cannot be used. A bad fallback font or a full atlas costs
// some characters but still gives a font.
std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, float bakePixelHeight,
                                 const Coverage& extra) {
    const std::vector<unsigned char> ttf = ReadFile(file);
    stbtt_fontinfo info;
    if (!InitFont(info, ttf)) {
        Log::Once(ELogLevel::Error, "font:" + file.string(), "Font",
                  "cannot read the font " + file.string() + "; texts using it are not drawn");
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    // A request for 200 pixels bakes at 96 and one for 2 at 8; the finite check comes first
    // because clamping cannot be relied on for NaN.
    font->pixelHeight = std::isfinite(bakePixelHeight) ? Clamp(bakePixelHeight, 8.0f, 96.0f) : 48.0f;
    const float scale = stbtt_ScaleForPixelHeight(&info, font->pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascentPx = static_cast<float>(ascent) * scale;
    font->descentPx = static_cast<float>(descent) * scale;
    font->lineGapPx = static_cast<float>(gap) * scale;

    // The extra code points: the font's own where it has them, the fallback's for the rest.
    std::vector<uint32_t> wanted = extra.codepoints;
    // Filtered again because a caller may pass a coverage that did not come from
    // InterfaceCoverage.
    std::erase_if(wanted, [](uint32_t cp) { return cp < 0x20 || InRanges(cp); });
    SortUnique(wanted);
    std::vector<int> ownExtra, fallbackExtra;
    std::vector<uint32_t> lacking;
    for (const uint32_t cp : wanted) {
        // Glyph index 0 is the font's "missing glyph", so it means the font lacks the character.
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0)
            ownExtra.push_back(static_cast<int>(cp));
        else
            lacking.push_back(cp);
    }
    // Declared out here rather than inside the branch because packing below still reads these
    // bytes.
    std::vector<unsigned char> fallbackTtf;
    stbtt_fontinfo fallbackInfo;
    if (!lacking.empty() && !extra.fallbackFile.empty()) {
        fallbackTtf = ReadFile(extra.fallbackFile);
        if (InitFont(fallbackInfo, fallbackTtf)) {
            for (const uint32_t cp : lacking)
                if (stbtt_FindGlyphIndex(&fallbackInfo, static_cast<int>(cp)) != 0)
                    fallbackExtra.push_back(static_cast<int>(cp));
        } else {
            Log::Once(ELogLevel::Warning, "font-fallback:" + extra.fallbackFile.string(), "Font",
                      "cannot read the fallback font " + extra.fallbackFile.string() + "; " +
                          std::to_string(lacking.size()) + " characters " + file.filename().string() +
                          " lacks draw as '?'");
        }
    }
    // The fallback's glyphs at the same em size, so a kana stands as tall as a capital beside it.
    const float emPx = scale / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);

    size_t rangeChars = 0;
    for (const Range& r : kRanges) rangeChars += r.count;
    std::vector<stbtt_packedchar> packed;
    std::vector<unsigned char> alpha;
    int atlasW = 0, atlasH = 0;
    bool fits = false;
    for (const auto& size : kAtlasSizes) {
        atlasW = size.width;
        atlasH = size.height;
        // Each attempt starts from a blank bitmap and blank slots, since a failed one leaves
        // glyphs behind. If the largest size fails too, its partial result is kept.
        alpha.assign(static_cast<size_t>(atlasW) * static_cast<size_t>(atlasH), 0);
        // Slot order is the built-in ranges in table order (746 slots), then ownExtra, then
        // fallbackExtra.
        packed.assign(rangeChars + ownExtra.size() + fallbackExtra.size(), stbtt_packedchar{});
        stbtt_pack_context pack;
        // The packer is told the atlas is four rows shorter than it is, and leaves one pixel
        // between glyphs so that filtering does not mix neighbours.
        stbtt_PackBegin(&pack, alpha.data(), atlasW, atlasH - kWhiteRows, atlasW, 1, nullptr);
        fits = true;
        size_t at = 0;
        for (const Range& r : kRanges) {
            fits &= stbtt_PackFontRange(&pack, ttf.data(), 0, font->pixelHeight, static_cast<int>(r.first),
                                        static_cast<int>(r.count), packed.data() + at) != 0;
            at += r.count;
        }
        // Moves the shared position on by the list's length, so the calls must follow the slot
        // order. An empty list returns early, which also avoids reading fallback bytes that were
        // never loaded.
        auto packList = [&](const std::vector<unsigned char>& data, float fontSize, std::vector<int>& cps) {
            if (cps.empty()) return;
            stbtt_pack_range range{};
            range.font_size = fontSize;
            range.array_of_unicode_codepoints = cps.data();
            range.num_chars = static_cast<int>(cps.size());
            range.chardata_for_range = packed.data() + at;
            fits &= stbtt_PackFontRanges(&pack, data.data(), 0, &range, 1) != 0;
            at += cps.size();
        };
        packList(ttf, font->pixelHeight, ownExtra);
        // STBTT_POINT_SIZE makes stb take the number as an em size instead of an ascent-to-descent
        // height. For a main font 2400 units tall with a 2000-unit em, baking at 48 pixels gives a
        // scale of 0.02 and so an em of 40 pixels.
        packList(fallbackTtf, STBTT_POINT_SIZE(emPx), fallbackExtra);
        stbtt_PackEnd(&pack);
        if (fits) break;
    }
    if (!fits)
        Log::Once(ELogLevel::Warning, "font-full:" + file.string(), "Font",
                  "the glyph atlas of " + file.filename().string() +
                      " is full; the characters left out draw as '?'");
    std::fill(alpha.end() - atlasW * kWhiteRows, alpha.end(), static_cast<unsigned char>(255));
    font->texelSize = glm::vec2(1.0f / static_cast<float>(atlasW), 1.0f / static_cast<float>(atlasH));
    // On a 1024 by 1024 atlas this is the point (2.5, 1022), with two white rows above it and two
    // below, so a filtered sample there meets only white.
    font->whiteTexel = glm::vec2(2.5f, static_cast<float>(atlasH) - kWhiteRows * 0.5f) * font->texelSize;

    size_t k = 0;
    for (const Range& r : kRanges) {
        // k advances with c even when a character is skipped, which keeps it on the matching slot.
        for (uint32_t c = 0; c < r.count; ++c, ++k) {
            const uint32_t cp = r.first + c;
            // A code point the font lacks packs as an empty box with no advance; leave it out.
            if (cp != 0x20 && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
            font->glyphs.push_back({cp, packed[k]});
        }
    }
    for (const std::vector<int>* list : {&ownExtra, &fallbackExtra}) {
        for (const int cp : *list) {
            // The slot is consumed before the check below can skip it, so the next character still
            // reads its own.
            const stbtt_packedchar& p = packed[k++];
            // Not packed: the atlas was full.
            if (p.x1 == p.x0 && p.xadvance == 0.0f) continue;
            font->glyphs.push_back({static_cast<uint32_t>(cp), p});
        }
    }
    // Find does a binary search and needs this order; the extra characters were appended after the
    // ranges.
    std::sort(font->glyphs.begin(), font->glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });

    auto tex = std::make_shared<Texture2D>(atlasW, atlasH);
    tex->name = "Font atlas " + file.filename().string();
    tex->repeat = false;
    tex->mipmaps = false;
    std::vector<uint8_t>& px = tex->EditPixels();
    for (size_t i = 0; i < alpha.size(); ++i) {
        // The colour is white even where nothing is drawn and coverage goes into alpha alone, so
        // filtering at a glyph's edge brings in no dark colour.
        px[i * 4 + 0] = 255;
        px[i * 4 + 1] = 255;
        px[i * 4 + 2] = 255;
        px[i * 4 + 3] = alpha[i];
    }
    tex->Apply();
    font->atlasTexture = std::move(tex);
    return font;
}

// Loads on the first call and keeps the result, even a null one, so a failed load is not tried
// again. The texts directory is read at that moment; changing it afterwards has no effect on this
// font.
std::shared_ptr<Font> Font::Default() {
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    std::call_once(once, [] {
        font = Load(std::string(kFontDir) + "DejaVuSans-Bold.ttf", 48.0f, InterfaceCoverage(textsDirectory));
    });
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

// The width is in baked pixels, so callers scale it themselves. It follows the same rules as Quad
// for control characters and '?', which keeps measured and drawn text equally wide.
float Font::Advance(uint32_t cp) const {
    if (cp < 0x20) return 0.0f;
    const Glyph* g = Find(cp);
    if (!g) g = Find('?');
    return g ? g->packed.xadvance : 0.0f;
}

// False means there is nothing to draw, but the pen may still have moved: a space advances it, a
// control character does not.
bool Font::Quad(uint32_t cp, glm::vec2& pen, float scale, GlyphQuad& out) const {
    if (cp < 0x20) return false;
    const Glyph* g = Find(cp);
    if (!g) g = Find('?');
    if (!g) return false;
    const stbtt_packedchar& p = g->packed;
    // stb's boxes are y-down from the baseline; ours are y-up.
    out.min = glm::vec2(pen.x + p.xoff * scale, pen.y - p.yoff2 * scale);
    out.max = glm::vec2(pen.x + p.xoff2 * scale, pen.y - p.yoff * scale);
    // Atlas rows run downwards while the quad runs upwards, so the quad's bottom edge takes the
    // glyph's larger row, y1.
    out.uvMin = glm::vec2(static_cast<float>(p.x0), static_cast<float>(p.y1)) * texelSize;
    out.uvMax = glm::vec2(static_cast<float>(p.x1), static_cast<float>(p.y0)) * texelSize;
    pen.x += p.xadvance * scale;
    return p.x1 > p.x0 && p.y1 > p.y0;
}

// Decodes the UTF-8 character at i and moves i past it; i must be below the string's size.
// Malformed input gives 0xFFFD, and i grows by at least one on each path, so a loop over any
// string ends.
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
    // The sequence is cut off by the end of the string: a three-byte lead at index 1 of a 3-byte
    // string needs index 3. The remaining bytes are swallowed as one replacement.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Stops at the offending byte without consuming it, so in E3 41 42 the broken lead
            // gives 0xFFFD and the next call still reads 'A'.
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    // The smallest value each length may encode, indexed by the number of continuation bytes. C0
    // 80 decodes to 0, below 0x80, and is refused as overlong; surrogates and values past 0x10FFFF
    // are refused as well.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

}  // namespace holdrun
