/*
 * These tests check bitmap-font labels from parsing to drawing, using a small fixture font whose
 * numbers make each expected rectangle computable by hand. A label takes its glyph metrics from a
 * BMFontConfiguration shared per file, lays out quads with y pointing up, and sends them to a
 * renderer as one batch. Fonts, textures, the director and the log sink are process-wide state, so
 * the fixture resets them after each test.
 */
#include "engine/text/LabelBMFont.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/sprites/TextureCache.h"
#include "tests/engine/text/RecordingRenderer.h"

namespace tern {
namespace {

// The fixture font: line height 16 on a 64 × 32 page. 'A' (10 × 12, offset (1, 2), advance 11),
// 'B' (8 × 12, offset (0, 2), advance 9), '1', ' ' (advance 5) and 'é' (8 × 14, offset (0, -1));
// the pair "AB" is kerned by -2.
const char* kFont = "glyphs.fnt";

class LabelBMFontTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->setAssetRoot(RUNNER_TEST_FIXTURES "/text"); }
    void TearDown() override {
        // The sink goes first: a test may have installed a lambda that refers to a local variable,
        // which no longer exists here, and the calls below could log.
        setLogSink(nullptr);
        BMFontConfiguration::purgeCache();
        TextureCache::destroyInstance();
        Director::destroyInstance();
        AutoreleasePool::shared().drain();  // labels made without a running director
    }

    // Strips the texture coordinates so that whole layouts can be compared as vectors, in the
    // order of the quads.
    static std::vector<Rect> rectsOf(const LabelBMFont* label) {
        std::vector<Rect> rects;
        for (const auto& q : label->getGlyphQuads()) rects.push_back(q.rect);
        return rects;
    }
};

TEST_F(LabelBMFontTest, TellsItsSizeAndTheCharactersItsFontLacks) {
    // The font has 'é' but neither 'C' nor 'Z', so the two missing characters are reported in text
    // order and the accented one is not.
    LabelBMFont* label = LabelBMFont::create("AB1 C\u00E9Z", kFont);
    EXPECT_FLOAT_EQ(label->getFontSize(), 16);  // "info size=16"
    EXPECT_EQ(label->missingCharacters(), "CZ");
    EXPECT_EQ(LabelBMFont::create("AB", "")->getFontSize(), 0);
}

TEST_F(LabelBMFontTest, LaysOutGlyphsWithOffsetsKerningAndLines) {
    // Rectangles count y from the bottom of the label: a glyph on one line sits at 16 - 2 - 12 =
    // 2, and on the upper of two lines at 32 - 2 - 12 = 18. For "AB", the second glyph starts at
    // 11 - 2 = 9 and the width is 9 + 9 = 18. "AZB" gives the same result, so kerning applies
    // across a skipped glyph. The literal for 'é' is split because the digit 1 would otherwise
    // extend the hex escape.
    struct Case {
        const char* name;
        std::string text;
        Size size;
        std::vector<Rect> rects;
    } cases[] = {
        {"one glyph", "A", Size(11, 16), {Rect(1, 2, 10, 12)}},
        {"kerned pair", "AB", Size(18, 16), {Rect(1, 2, 10, 12), Rect(9, 2, 8, 12)}},
        {"unkerned pair", "BA", Size(20, 16), {Rect(0, 2, 8, 12), Rect(10, 2, 10, 12)}},
        {"space advances only", "A 1", Size(24, 16), {Rect(1, 2, 10, 12), Rect(18, 2, 6, 10)}},
        {"two lines", "A\nB", Size(11, 32), {Rect(1, 18, 10, 12), Rect(0, 2, 8, 12)}},
        {"empty last line", "A\n", Size(11, 32), {Rect(1, 18, 10, 12)}},
        {"missing glyph skipped", "AZB", Size(18, 16), {Rect(1, 2, 10, 12), Rect(9, 2, 8, 12)}},
        {"multi-byte glyph",
         "\xC3\xA9"
         "1",
         Size(16, 16),
         {Rect(0, 3, 8, 14), Rect(10, 2, 6, 10)}},
        {"empty text", "", Size(0, 0), {}},
    };
    for (const Case& c : cases) {
        LabelBMFont* label = LabelBMFont::create(c.text, kFont);
        ASSERT_TRUE(label->hasFont());
        EXPECT_EQ(label->getContentSize(), c.size) << c.name;
        EXPECT_EQ(rectsOf(label), c.rects) << c.name;
    }
}

TEST_F(LabelBMFontTest, TextureCoordinatesComeFromThePage) {
    LabelBMFont* label = LabelBMFont::create("B", kFont);
    ASSERT_EQ(label->getGlyphQuads().size(), 1u);
    // Pixel positions are divided by the page size: 'B' starts at x = 10 on the 64-wide page, so u
    // is 0.15625, and its height of 12 out of 32 gives 0.375.
    EXPECT_EQ(label->getGlyphQuads()[0].uv, Rect(10.0f / 64, 0, 8.0f / 64, 12.0f / 32));
}

TEST_F(LabelBMFontTest, DrawsOneBatchFromThePageTintedAndTransformed) {
    LabelBMFont* label = LabelBMFont::create("AB", kFont);
    // With the anchor at the bottom-left corner, the position is the label's origin, which keeps
    // the expected vertices simple to compute.
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(100, 200);
    label->setScale(2);
    label->setColor(Color3B(255, 255, 0));
    label->setOpacity(100);
    testing::RecordingRenderer screen(true);
    label->visit(screen, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(screen.calls.size(), 1u);
    const auto& call = screen.calls[0];
    ASSERT_NE(call.texture, nullptr);
    EXPECT_EQ(call.texture->getPixelsWide(), 64);
    // Two glyphs give four vertices and six indices each. Vertex 4 is the first of 'B': x = 100 +
    // 2 * 9 = 118 and y = 200 + 2 * 2 = 204.
    ASSERT_EQ(call.vertices.size(), 8u);
    ASSERT_EQ(call.indices.size(), 12u);
    // B's bottom-left corner (9, 2) doubled and moved; its top-left shows the glyph's top in the page.
    EXPECT_EQ(call.vertices[4].position, Point(118, 204));
    EXPECT_EQ(call.vertices[6].uv, Point(10.0f / 64, 0));
    // The opacity goes into alpha alone; red and green stay at 255 and are not multiplied by it.
    EXPECT_EQ(call.vertices[0].color, Color4B(255, 255, 0, 100));
    for (uint16_t i : call.indices) EXPECT_LT(i, 8);
}

TEST_F(LabelBMFontTest, SetStringRebuildsOnlyOnChange) {
    LabelBMFont* label = LabelBMFont::create("11", kFont);
    // The buffer address serves as the sign of a rebuild: setting an equal string must leave the
    // quads where they are.
    const LabelBMFont::GlyphQuad* before = label->getGlyphQuads().data();
    label->setString("11");
    EXPECT_EQ(label->getGlyphQuads().data(), before);
    label->setString("A1B");
    EXPECT_EQ(label->getGlyphQuads().size(), 3u);
    EXPECT_EQ(label->getString(), "A1B");
    // The advances add up to 11 + 8 + 9 = 28. The kerning of "AB" does not apply, because the
    // digit stands between the two letters.
    EXPECT_EQ(label->getContentSize(), Size(28, 16));
}

TEST_F(LabelBMFontTest, BrokenOrMissingFontGivesAnEmptyLabelAndALogLine) {
    // Each text breaks one rule of the format, so a failure points to a single check in the
    // parser.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"no common line",
         "page id=0 file=\"glyphs.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 "
         "yoffset=0 xadvance=1\n"},
        {"bad number", "common lineHeight=abc base=1 scaleW=64 scaleH=32\npage id=0 file=\"glyphs.png\"\n"},
        {"no page", "common lineHeight=16 base=13 scaleW=64 scaleH=32\n"},
        {"char on a missing page",
         "common lineHeight=16 base=13 scaleW=64 scaleH=32\npage id=0 file=\"glyphs.png\"\n"
         "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=3\n"},
        {"char without advance",
         "common lineHeight=16 base=13 scaleW=64 scaleH=32\npage id=0 file=\"glyphs.png\"\n"
         "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0\n"},
        {"zero line height",
         "common lineHeight=0 base=13 scaleW=64 scaleH=32\npage id=0 file=\"glyphs.png\"\n"},
    };
    int errors = 0;
    // The comparison adds 1 for an error and 0 for other levels, so warnings do not affect the
    // count. The counter is captured by reference and reset before each case.
    setLogSink([&](LogLevel level, const std::string&) { errors += level == LogLevel::Error; });
    for (const Case& c : cases) {
        errors = 0;
        EXPECT_EQ(BMFontConfiguration::createWithText(c.text, RUNNER_TEST_FIXTURES "/text/", c.name), nullptr)
            << c.name;
        EXPECT_EQ(errors, 1) << c.name;
    }
    errors = 0;
    // A missing font still gives a usable label. It has no size and no quads, and changing its
    // text or visiting it must work without drawing anything.
    LabelBMFont* missing = LabelBMFont::create("AB", "no_such_font.fnt");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->hasFont());
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_TRUE(missing->getGlyphQuads().empty());
    EXPECT_EQ(errors, 1);
    missing->setString("A");
    NullRenderer headless;
    missing->visit(headless, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_EQ(headless.stats().drawCalls, 0u);
}

TEST_F(LabelBMFontTest, ParsedFontsAreSharedPerFile) {
    // The pointers are compared, so this requires the same object and not just equal content.
    EXPECT_EQ(BMFontConfiguration::create(kFont), BMFontConfiguration::create(kFont));
    BMFontConfiguration* font = BMFontConfiguration::create(kFont);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getLineHeight(), 16);
    EXPECT_EQ(font->getBase(), 13);
    EXPECT_EQ(font->kerning('A', 'B'), -2);
    // Kerning depends on the order of the pair: an entry for "AB" says nothing about "BA", which
    // gets 0.
    EXPECT_EQ(font->kerning('B', 'A'), 0);
    ASSERT_EQ(font->getPageCount(), 1u);
    EXPECT_NE(font->getPageTexture(0), nullptr);
}

TEST_F(LabelBMFontTest, DescribesItsText) {
    NodeDescription d;
    // The fixture font lacks 'X' and '2', so the description must carry the text as it was set and
    // not just the glyphs that can be drawn. std::get throws if the entry holds another type than
    // a string.
    LabelBMFont::create("X12", kFont)->describe(d);
    EXPECT_EQ(d.kind, "LabelBMFont");
    EXPECT_EQ(std::get<std::string>(d.extra["text"]), "X12");
}

}  // namespace
}  // namespace tern
