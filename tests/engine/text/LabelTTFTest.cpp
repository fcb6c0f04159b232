/*
 * Checks how labels measure text, break and align lines, look up fonts and draw. Expected sizes
 * are mostly derived from other measured labels, so the tests lean on relations between sizes and
 * not on exact glyph metrics. The font registry, log sink, director and autorelease pool are
 * shared by the whole process, so the fixture sets the asset root before a test and clears the
 * others after it. The pool keeps created labels alive until teardown, which is why the tests can
 * hold plain pointers. Drawing is observed through the renderer handed to visit().
 */
#include "engine/text/LabelTTF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/text/FontRegistry.h"
#include "tests/engine/text/RecordingRenderer.h"
#include "tests/support/TempDir.h"

namespace tern {
namespace {

namespace fs = std::filesystem;

const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Labels use the fallback font: the asset root holds no fonts, and the empty name means the fallback.
class LabelTTFTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setAssetRoot(RUNNER_TEST_FIXTURES "/text");
        ASSERT_TRUE(fs::exists(FontRegistry::kSystemFallback)) << "fonts-dejavu-core is needed";
    }
    void TearDown() override {
        // Comes first because a test may have installed a sink that captures its own local
        // variables by reference. Those are gone once the test body returns, so nothing below may
        // log into it.
        setLogSink(nullptr);
        FontRegistry::getInstance()->closeAll();
        Director::destroyInstance();
        AutoreleasePool::shared().drain();  // labels made without a running director
    }

    // Passes no box, so the result is the measured size of the text itself.
    static Size sizeOf(const std::string& text, float fontSize = 20) {
        return LabelTTF::create(text, "", fontSize)->getContentSize();
    }
};

TEST_F(LabelTTFTest, SingleAndMultiLineSizes) {
    Size one = sizeOf("Hello");
    // These stop the test early: with zero sizes, checks such as 2 * height would hold trivially.
    ASSERT_GT(one.width, 10);
    ASSERT_GT(one.height, 10);
    EXPECT_GT(sizeOf("Hello Hello").width, one.width);
    EXPECT_GT(sizeOf("Hello", 40).height, one.height);

    // The width is that of the widest line, and the height is a whole number of line heights with
    // no extra gap. An empty line between two breaks counts too, hence 3 below.
    Size two = sizeOf("Hello\nHi");
    EXPECT_EQ(two.width, one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_EQ(sizeOf("Hello\n\nHi").height, 3 * one.height);
    const auto& lines = LabelTTF::create("Hello\nHi", "", 20)->getLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[1].rect.getMidX(), one.width / 2);  // shorter lines centred on the widest
    // y grows upwards, so the last line rests on 0.
    EXPECT_FLOAT_EQ(lines[1].rect.getMinY(), 0);
    // Empty text has no size at all, not the height of one blank line.
    EXPECT_EQ(sizeOf(""), Size());
    EXPECT_GT(sizeOf("h\xC3\xA9llo \xE6\x97\xA5").width, 0);
}

TEST_F(LabelTTFTest, MissingCharactersAreThoseItsFontLacks) {
    // Latin, Greek, Cyrillic and (from the glyph fallbacks) Chinese letters are drawn; characters of the
    // private use area no face has are missing, each named once.
    EXPECT_EQ(LabelTTF::create("Rookie \u0391\u0436 \u738B\u5C0F", "", 20)->missingCharacters(), "");
    // The repeated U+E000 is reported once, in order of first appearance, and the line break is
    // not reported.
    EXPECT_EQ(LabelTTF::create("\uE000\uE001\uE000\nok", "", 20)->missingCharacters(), "\uE000\uE001");
}

TEST_F(LabelTTFTest, BoxWrapsAtItsWidthAndTakesItsSize) {
    float pair = sizeOf("aaa bbb").width;
    float lineHeight = sizeOf("aaa").height;
    // One unit more than "aaa bbb" needs keeps rounding from wrapping the second word, while a
    // third word cannot fit. A height of 0 lets the box grow with its lines.
    LabelTTF* label = LabelTTF::create("aaa bbb ccc ddd", "", 20, Size(pair + 1, 0), TextHAlignment::Left);
    ASSERT_EQ(label->getLines().size(), 2u);
    // The space at which the line breaks belongs to neither line.
    EXPECT_EQ(label->getLines()[0].text, "aaa bbb");
    EXPECT_EQ(label->getLines()[1].text, "ccc ddd");
    EXPECT_EQ(label->getContentSize(), Size(pair + 1, 2 * lineHeight));

    // New dimensions lay the text out again without a visit. At 300 wide all four words fit on one
    // line, and the content size is the box even though the text is lower.
    label->setDimensions(Size(300, 120));
    EXPECT_EQ(label->getContentSize(), Size(300, 120));
    EXPECT_EQ(label->getLines().size(), 1u);
}

TEST_F(LabelTTFTest, AlignmentPlacesLinesInTheBox) {
    const Size box(300, 100);
    Size text = sizeOf("Hi");
    // Expected lower-left corner of the line, with y measured from the bottom of the box. A text
    // 24 high in the box of 100 would have y = 76 at Top, 38 at Center and 0 at Bottom.
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float x, y;
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0, box.height - text.height},
        {TextHAlignment::Center, TextVAlignment::Center, (box.width - text.width) / 2,
         (box.height - text.height) / 2},
        {TextHAlignment::Right, TextVAlignment::Bottom, box.width - text.width, 0},
        {TextHAlignment::Center, TextVAlignment::Top, (box.width - text.width) / 2, box.height - text.height},
    };
    for (const Case& c : cases) {
        LabelTTF* label = LabelTTF::create("Hi", "", 20, box, c.h, c.v);
        ASSERT_EQ(label->getLines().size(), 1u);
        EXPECT_FLOAT_EQ(label->getLines()[0].rect.getMinX(), c.x);
        EXPECT_FLOAT_EQ(label->getLines()[0].rect.getMinY(), c.y);
    }
    // Each line of a block is aligned on its own; the block is centred as a whole.
    LabelTTF* block =
        LabelTTF::create("Hi\nHello", "", 20, box, TextHAlignment::Right, TextVAlignment::Center);
    const auto& lines = block->getLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].rect.getMaxX(), box.width);
    EXPECT_FLOAT_EQ(lines[1].rect.getMaxX(), box.width);
    // Equal distances from the middle to the block's top and bottom edges: a block 48 high would
    // span 26 to 74, which is 24 either way.
    EXPECT_FLOAT_EQ(lines[0].rect.getMaxY() - box.height / 2, box.height / 2 - lines[1].rect.getMinY());
}

TEST_F(LabelTTFTest, FontsResolveAssetThenRegisteredThenFallbackLoggedOnce) {
    std::vector<std::string> warnings;
    // Lower levels are left out so that other messages cannot disturb the count.
    setLogSink([&](LogLevel level, const std::string& m) {
        if (level >= LogLevel::Warning) warnings.push_back(m);
    });
    FontRegistry* fonts = FontRegistry::getInstance();
    EXPECT_EQ(fonts->resolvePath("No Such Face"), FontRegistry::kSystemFallback);
    LabelTTF::create("x", "No Such Face", 12);
    // Third lookup of the same unknown name, now at another size: the warning is given once per
    // name, not per size or label.
    LabelTTF::create("y", "No Such Face", 30);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("No Such Face"), std::string::npos);

    fonts->registerFont("Fixed", kMono);
    EXPECT_EQ(fonts->resolvePath("Fixed"), kMono);
    // A monospaced font draws "iii" as wide as "MMM"; the proportional fallback does not.
    EXPECT_EQ(LabelTTF::create("iii", "Fixed", 20)->getContentSize().width,
              LabelTTF::create("MMM", "Fixed", 20)->getContentSize().width);
    EXPECT_LT(sizeOf("iii").width, sizeOf("MMM").width);

    testsupport::TempDir root;
    fs::create_directories(root.file("fonts"));
    fs::copy_file(kMono, root.file("fonts/Fixed.ttf"));
    // "Fixed" is still registered and was already resolved, yet the file under the new root must
    // win. So the asset folder is consulted first, and an earlier answer must not outlive a change
    // of root.
    FileUtils::getInstance()->setAssetRoot(root.path());
    // Compared as paths, so a doubled separator makes no difference.
    EXPECT_EQ(fs::path(fonts->resolvePath("Fixed")), fs::path(root.file("fonts/Fixed.ttf")));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(LabelTTFTest, PixelsRenderedLazilyAndOnlyAfterChanges) {
    LabelTTF* label = LabelTTF::create("Hello", "", 20);
    NullRenderer headless;
    // This renderer still receives the quad, counted as two triangles, but the label makes no
    // texture for it.
    label->visit(headless, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(headless.stats().triangles, 2u);

    testing::RecordingRenderer screen(true);
    label->visit(screen, AffineTransform::identity(), 255, Color3B::white());
    Texture* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    // Fractional sizes round up, so a width of 41.2 needs 42 pixels and no edge is cut off.
    EXPECT_EQ(texture->getPixelsWide(), static_cast<int>(std::ceil(label->getContentSize().width)));
    EXPECT_EQ(texture->getPixelsHigh(), static_cast<int>(std::ceil(label->getContentSize().height)));
    size_t covered = 0;
    const auto& px = texture->getPixels();
    // Four bytes per pixel with alpha last. Fully transparent pixels are skipped, as their colour
    // does not show.
    for (size_t i = 0; i < px.size(); i += 4) {
        if (px[i + 3] == 0) continue;
        ++covered;
        EXPECT_EQ(px[i], 255);  // glyphs are white; colour is a tint
    }
    // Without this, a blank image would pass the loop above.
    EXPECT_GT(covered, 20u);
    ASSERT_EQ(screen.calls.size(), 1u);
    EXPECT_EQ(screen.calls[0].texture, texture);

    label->setColor(Color3B(10, 20, 30));
    label->setOpacity(128);
    // Setting an equal string must not count as a change. Tint and opacity reach the vertices
    // instead of the pixels, so the raster count stays at 1.
    label->setString("Hello");
    label->visit(screen, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_EQ(label->getRasterCount(), 1u);
    EXPECT_EQ(screen.calls.back().vertices[0].color, Color4B(10, 20, 30, 128));

    // Read before the next raster, which may replace the texture this pointer refers to.
    int widthBefore = texture->getPixelsWide();
    label->setString("Hello again");
    label->visit(screen, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_EQ(label->getRasterCount(), 2u);
    EXPECT_GT(label->getTexture()->getPixelsWide(), widthBefore);
}

TEST_F(LabelTTFTest, QuadCoversTheContentAroundTheAnchor) {
    LabelTTF* label = LabelTTF::create("Hello", "", 20);
    label->setPosition(100, 50);
    Size s = label->getContentSize();
    testing::RecordingRenderer screen(true);
    label->visit(screen, AffineTransform::identity(), 255, Color3B::white());
    ASSERT_EQ(screen.calls.size(), 1u);
    const auto& v = screen.calls[0].vertices;
    // The default anchor is the centre: a label 50 by 24 at (100, 50) would have its lower-left
    // corner at (75, 38). Vertex 0 is that corner and vertex 3 the opposite one.
    EXPECT_FLOAT_EQ(v[0].position.x, 100 - s.width / 2);
    EXPECT_FLOAT_EQ(v[0].position.y, 50 - s.height / 2);
    EXPECT_EQ(v[0].uv, Point(0, 1));  // bottom-left of the quad shows the image's bottom row
    EXPECT_FLOAT_EQ(v[3].position.x, 100 + s.width / 2);
    EXPECT_EQ(v[3].uv, Point(1, 0));
}

// A name in a script the label's own face lacks is drawn by a glyph fallback, never as missing-glyph
// boxes: each character is measured and drawn by the first face that has it.
TEST_F(LabelTTFTest, CharactersTheFaceLacksComeFromTheGlyphFallbacks) {
    const char* latinOnly = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
    ASSERT_TRUE(fs::exists(latinOnly)) << "fonts-comic-neue is needed";
    for (const char* path : FontRegistry::kGlyphFallbacks)
        ASSERT_TRUE(fs::exists(path)) << path << " is needed (fonts-dejavu-core, fonts-freefont-ttf)";
    FontRegistry* fonts = FontRegistry::getInstance();
    fonts->registerFont("Latin Only", latinOnly);
    // Compared by address below, so the registry has to return this same object for the same name
    // and size.
    TtfFont* own = fonts->getFont("Latin Only", 20);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(fonts->fontForGlyph(own, U'A', 20), own) << "what the face has, it draws itself";
    struct Case {
        char32_t character;
        const char* text;
    };
    for (const Case& c : {Case{U'\u042F', "\xD0\xAF"}, Case{U'\u0E28', "\xE0\xB8\xA8"},
                          Case{U'\u0915', "\xE0\xA4\x95"}, Case{U'\u05E9', "\xD7\xA9"}}) {
        // Checked apart from the next line, since a null result would also differ from the own
        // face.
        EXPECT_NE(fonts->fontForGlyph(own, c.character, 20), nullptr);
        EXPECT_NE(fonts->fontForGlyph(own, c.character, 20), own) << c.text << ": a fallback has it";
    }
    // The label measures a character in the face that draws it: Cyrillic comes from the first fallback.
    fonts->registerFont("First Fallback", FontRegistry::kGlyphFallbacks[0]);
    const char* cyrillic = "\xD0\xAF\xD0\xB1";
    EXPECT_FLOAT_EQ(LabelTTF::create(cyrillic, "Latin Only", 20)->getContentSize().width,
                    LabelTTF::create(cyrillic, "First Fallback", 20)->getContentSize().width);
    // Mixed text: the Latin part in the own face, the rest from the fallback, side by side.
    const float latin = LabelTTF::create("Ab", "Latin Only", 20)->getContentSize().width;
    // The widths add up exactly, so no gap or kerning is applied where the faces change.
    EXPECT_FLOAT_EQ(LabelTTF::create(std::string("Ab") + cyrillic, "Latin Only", 20)->getContentSize().width,
                    latin + LabelTTF::create(cyrillic, "First Fallback", 20)->getContentSize().width);
}

TEST_F(LabelTTFTest, DescribesItsText) {
    NodeDescription d;
    LabelTTF::create("Score", "", 14)->describe(d);
    EXPECT_EQ(d.kind, "LabelTTF");
    // std::get throws if the entry holds anything but a string.
    EXPECT_EQ(std::get<std::string>(d.extra["text"]), "Score");
}

}  // namespace
}  // namespace tern
