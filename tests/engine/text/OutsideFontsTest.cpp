// Bitmap fonts in the shapes other font tools write: the text form with every field they add, a
// missing-glyph box under id -1, fractional values, and the XML and binary forms, which are refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/BMFontConfiguration.h"
#include "tests/support/LogCapture.h"

namespace tern {
namespace {

// Metrics as the font file states them: a pixel rectangle on the page, offsets and advance, with
// no scaling or flipping applied.
struct ExpectedGlyph {
    char32_t id;
    Rect rect;
    float xOffset, yOffset, xAdvance;
};

struct Kerning {
    char32_t first, second;
    float amount;
};

// One font file with what it must yield. The glyph, absent and kerning lists are checked only if
// the font loads; the number of log lines is checked either way.
struct FontCase {
    const char* file;
    bool loads;
    std::vector<ExpectedGlyph> glyphs;
    std::vector<char32_t> absent;
    std::vector<Kerning> kerning;
    size_t logLines;
};

const ExpectedGlyph kA{65, Rect(2, 2, 20, 24), -1, 5, 19};
const ExpectedGlyph kV{86, Rect(24, 2, 19, 24), 0, 5, 18};
// A space has no picture but must still be found, as its advance of 8 moves the pen.
const ExpectedGlyph kSpace{32, Rect(0, 0, 0, 0), 0, 0, 8};

class OutsideFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setAssetRoot(std::string(RUNNER_TEST_FIXTURES) + "/outside/fonts");
    }
    void TearDown() override {
        BMFontConfiguration::purgeCache();
        TextureCache::destroyInstance();
        AutoreleasePool::shared().drain();
    }
};

// A faulty entry costs just that entry and one log line: in the fractional case glyph 86 is
// absent, yet glyph 65 and the kerning pair 65, 86 still read. The id -1 is looked up as
// 0xFFFFFFFF, its unsigned 32-bit form, and must not be stored.
TEST_F(OutsideFontsTest, EachFontReadsItsGlyphsOrIsRefusedWithOneLine) {
    const FontCase cases[] = {
        {"outside.fnt",
         true,
         {kSpace, kA, kV, {8364, Rect(45, 2, 18, 25), 1, 4, 20}},
         {},
         {{65, 86, -3}, {86, 65, -2}, {65, 65, 0}},
         0},
        {"missing-glyph.fnt", true, {kSpace, kA}, {0xFFFFFFFF, 86}, {}, 1},
        {"fractional.fnt", true, {kA}, {86}, {{65, 86, -3}}, 1},
        {"fractional-kerning.fnt", true, {kA, kV}, {}, {{65, 86, 0}, {86, 65, -2}}, 1},
        {"xml.fnt", false, {}, {}, {}, 1},
        {"binary.fnt", false, {}, {}, {}, 1},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Created anew for each font and before loading starts, so the count covers this file
        // alone.
        testsupport::LogCapture log;
        BMFontConfiguration* font = BMFontConfiguration::create(c.file);
        EXPECT_EQ(log.lines.size(), c.logLines) << log.text();
        ASSERT_EQ(font != nullptr, c.loads);
        // A refused font that was expected to be refused has nothing more to check.
        if (!font) continue;
        EXPECT_EQ(font->getLineHeight(), 36);
        EXPECT_EQ(font->getBase(), 29);
        EXPECT_EQ(font->getPageSize(), Size(128, 64));
        ASSERT_EQ(font->getPageCount(), 1u);
        EXPECT_NE(font->getPageTexture(0), nullptr);
        for (const ExpectedGlyph& e : c.glyphs) {
            // The cast makes a failure print the character code as a number.
            SCOPED_TRACE(static_cast<unsigned>(e.id));
            const BMFontConfiguration::Glyph* g = font->glyph(e.id);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->rect, e.rect);
            EXPECT_EQ(g->xOffset, e.xOffset);
            EXPECT_EQ(g->yOffset, e.yOffset);
            EXPECT_EQ(g->xAdvance, e.xAdvance);
            EXPECT_EQ(g->page, 0);
        }
        for (char32_t id : c.absent) EXPECT_EQ(font->glyph(id), nullptr) << static_cast<unsigned>(id);
        for (const Kerning& k : c.kerning)
            EXPECT_EQ(font->kerning(k.first, k.second), k.amount)
                << static_cast<unsigned>(k.first) << "," << static_cast<unsigned>(k.second);
    }
}

}  // namespace
}  // namespace tern
