// The interface font: every character of the Japanese texts draws from a glyph of its own (the
// fallback font behind DejaVu), only the ideographs the texts use are baked, and a fallback that
// is not installed leaves '?' in place of those characters rather than failing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/Font.h"
#include "platform/data/Log.h"

using namespace holdrun;
namespace fs = std::filesystem;

namespace {

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const fs::path kTexts = fs::path(HOLDRUN_CONTENT_DIR) / "i18n";

float Width(const Font& f, std::string_view s) {
    float w = 0.0f;
    for (size_t i = 0; i < s.size();) w += f.Advance(Font::NextCodepoint(s, i));
    return w;
}

}  // namespace

TEST(RenderFont, JapaneseTextsResolveThroughTheFallback) {
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "DejaVu is not installed";
    if (!fs::exists(Font::cJapaneseFontFile)) GTEST_SKIP() << Font::cJapaneseFontFile << " is not installed";
    const auto font = Font::Load(kDejaVu, 48.0f, Font::InterfaceCoverage(kTexts));
    ASSERT_TRUE(font);

    std::ifstream in(kTexts / "Japanese.json");
    const nlohmann::json texts = nlohmann::json::parse(in);
    ASSERT_FALSE(texts.empty());
    for (const auto& [key, value] : texts.items()) {
        const std::string s = value.get<std::string>();
        for (size_t i = 0; i < s.size();) {
            const uint32_t cp = Font::NextCodepoint(s, i);
            EXPECT_TRUE(font->Has(cp)) << key << ": U+" << std::hex << cp;
        }
    }

    // A kana is a real glyph of full width that sits in the line, not the '?' stand-in.
    EXPECT_GT(Width(*font, "レベル"), 3.0f * font->Advance('?'));
    glm::vec2 pen(0.0f);
    GlyphQuad q;
    ASSERT_TRUE(font->Quad(U'レ', pen, 1.0f, q));
    EXPECT_GT(q.max.x, q.min.x);
    EXPECT_GE(q.min.y, font->descent() - 1.0f);
    EXPECT_LE(q.max.y, font->ascent() + 1.0f);
    EXPECT_NE(q.uvMin, q.uvMax);

    // The whole kana blocks are there, ideographs only as the texts use them, in a modest atlas.
    EXPECT_TRUE(font->Has(U'ヴ'));
    EXPECT_TRUE(font->Has(U'ぁ'));
    EXPECT_TRUE(font->Has(U'！'));
    EXPECT_FALSE(font->Has(U'鬱'));
    EXPECT_LE(font->atlas()->width() * font->atlas()->height(), 2048 * 1024);
    EXPECT_TRUE(font->Has('A'));
    EXPECT_TRUE(font->Has(U'Ж'));
}

TEST(RenderFont, MissingFallbackDrawsQuestionMarksAndIsReportedOnce) {
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "DejaVu is not installed";
    Log::ResetOnce();
    int reports = 0;
    Log::SetSink([&](ELogLevel, std::string_view line) {
        if (line.find("[Font]") != std::string_view::npos && line.find("fallback") != std::string_view::npos)
            ++reports;
    });
    Font::Coverage c = Font::InterfaceCoverage(kTexts);
    c.fallbackFile = "/nonexistent/ipag.ttf";
    for (int i = 0; i < 2; ++i) {
        const auto font = Font::Load(kDejaVu, 48.0f, c);
        ASSERT_TRUE(font);
        EXPECT_FALSE(font->Has(U'レ'));
        EXPECT_EQ(font->Advance(U'レ'), font->Advance('?'));
        glm::vec2 pen(0.0f);
        GlyphQuad q;
        EXPECT_TRUE(font->Quad(U'勝', pen, 1.0f, q));  // the '?' box
        EXPECT_FLOAT_EQ(pen.x, font->Advance('?'));
        EXPECT_TRUE(font->Has('A'));
    }
    Log::SetSink(nullptr);
    EXPECT_EQ(reports, 1);
}

TEST(RenderFont, CoverageReadsEveryTextFileAndSkipsBadOnes) {
    const fs::path dir = fs::temp_directory_path() / ("holdrun-font-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "A.json") << R"({"k": "走る", "nested": {"x": ["北"]}, "n": 3})";
    std::ofstream(dir / "B.json") << R"({"k": "中)";   // cut short: adds nothing
    std::ofstream(dir / "C.txt") << R"({"k": "敗"})";  // not a texts file
    const Font::Coverage c = Font::InterfaceCoverage(dir);
    const Font::Coverage none = Font::InterfaceCoverage(dir / "absent");
    fs::remove_all(dir);

    const auto has = [](const Font::Coverage& cov, uint32_t cp) {
        return std::binary_search(cov.codepoints.begin(), cov.codepoints.end(), cp);
    };
    struct Case {
        uint32_t cp;
        bool inTexts, inAbsent;
    };
    for (const Case k : {Case{U'走', true, false}, Case{U'北', true, false}, Case{U'る', true, true},
                         Case{U'中', false, false}, Case{U'敗', false, false}, Case{U'！', true, true},
                         Case{'k', false, false}, Case{'3', false, false}}) {
        SCOPED_TRACE(k.cp);
        EXPECT_EQ(has(c, k.cp), k.inTexts);
        EXPECT_EQ(has(none, k.cp), k.inAbsent);
    }
    EXPECT_TRUE(std::is_sorted(c.codepoints.begin(), c.codepoints.end()));
    EXPECT_EQ(c.fallbackFile, fs::path(Font::cJapaneseFontFile));
}
