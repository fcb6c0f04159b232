// The generator's building blocks: manifest lines and their ranges, the shelf packer, the sound
// synthesis and the files written for sheets and bitmap fonts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "tests/support/TempDir.h"
#include "tools/assetgen/FontWriter.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/SheetWriter.h"
#include "tools/assetgen/ShelfPacker.h"
#include "tools/assetgen/Synth.h"

namespace {

using namespace assetgen;

// Gives small inputs to the generator's parts and checks the results: manifest text becomes lines,
// rectangles become places in a texture, and sound designs become samples and WAV bytes. The last
// two tests write real files into a temporary directory, then load the sheet back through the
// engine and read the font description as text. Their shared fixture clears the engine's caches
// between tests. Parsed lines are flattened with rest(0), from the first field on, so that a whole
// result can be compared with a list of plain strings.
std::vector<std::string> joined(const std::vector<ManifestLine>& lines) {
    std::vector<std::string> out;
    for (const ManifestLine& l : lines) out.push_back(l.rest(0));
    return out;
}

// The expected lines and the number of problems stand side by side, because a bad line is counted
// and dropped while good lines of the same text are still returned.
struct ManifestCase {
    const char* text;
    std::vector<std::string> lines;
    int problems;
};

TEST(Manifest, ExpandsRangesSubstitutesValuesAndPicksAlternatives) {
    // In the second case the first range is the outer loop, so p1 comes with a and b before p2
    // does. The alternatives split by | follow that first range, giving #111111 for 1 and #222222
    // for 2, while $2 is the value of the second braces. The third case shows that # directly
    // before a colour does not start a comment, and that quotes join words and then vanish.
    const ManifestCase cases[] = {
        {"ui/a item_{1..3}.png 8x8 coin #ff0000 $1",
         {"ui/a item_1.png 8x8 coin #ff0000 1", "ui/a item_2.png 8x8 coin #ff0000 2",
          "ui/a item_3.png 8x8 coin #ff0000 3"},
         0},
        {"x p{1..2}-{a,b} #111111|#222222 $2",
         {"x p1-a #111111 a", "x p1-b #111111 b", "x p2-a #222222 a", "x p2-b #222222 b"},
         0},
        {"# a comment line\n\n  k \"two words\" #abcdef # trailing note", {"k two words #abcdef"}, 0},
        {"bad {3..1} line\nok line", {"ok line"}, 1},
        {"bad {1..} line", {}, 1},
        {"bad {open line", {}, 1},
    };
    for (const ManifestCase& c : cases) {
        SCOPED_TRACE(c.text);
        int problems = 0;
        std::vector<ManifestLine> lines = Manifest::parse(c.text, "m.txt", problems);
        EXPECT_EQ(joined(lines), c.lines);
        EXPECT_EQ(problems, c.problems);
    }
}

TEST(Manifest, LinesRememberWhereTheyCameFrom) {
    int problems = 0;
    std::vector<ManifestLine> lines = Manifest::parse("\n# c\na {1..2}\n", "sheets.txt", problems);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].where(), "sheets.txt:3");
    EXPECT_EQ(lines[1].field(5), "");
}

TEST(ShelfPacker, PlacesEveryRectangleInsideTheTextureWithoutOverlap) {
    std::vector<PackedRect> sizes;
    // The remainders spread widths over 10 to 99 and heights over 5 to 74 without random numbers,
    // so each run packs the same set; rectangle 1 is 47x58.
    for (int i = 0; i < 60; ++i) sizes.push_back(PackedRect{0, 0, 10 + (i * 37) % 90, 5 + (i * 53) % 70});
    // One rectangle far larger than the rest. With 2 pixels of margin on both sides it needs a
    // width of 804, so the power of two must be 1024 or more.
    sizes.push_back(PackedRect{0, 0, 800, 480});
    std::vector<PackedRect> placed;
    int width = 0, height = 0;
    ASSERT_TRUE(ShelfPacker::pack(sizes, 2, placed, width, height));
    // A power of two has a single bit set, so it shares none with the number below it: 1024 & 1023
    // is 0.
    EXPECT_EQ(width & (width - 1), 0) << "width " << width << " is not a power of two";
    ASSERT_EQ(placed.size(), sizes.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        const PackedRect& a = placed[i];
        // Results must come back in the order of the input with their sizes unchanged, as callers
        // match them by index.
        EXPECT_EQ(a.w, sizes[i].w);
        EXPECT_EQ(a.h, sizes[i].h);
        EXPECT_TRUE(a.x >= 2 && a.y >= 2 && a.x + a.w + 2 <= width && a.y + a.h + 2 <= height) << i;
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const PackedRect& b = placed[j];
            // Two rectangles are apart when a gap of 2 pixels or more lies between them on at
            // least one axis: with x 2 and width 10, a right-hand neighbour may start at 14.
            bool apart =
                a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y || b.y + b.h + 2 <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j << " overlap or touch";
        }
    }
    EXPECT_FALSE(ShelfPacker::pack({}, 2, placed, width, height));
}

TEST(Synth, WavHeaderDescribesTheSamples) {
    std::vector<float> samples = Synth::render(SoundDesign{"ding", 0.5f, {1320}});
    ASSERT_EQ(samples.size(), size_t(0.5f * Synth::kRate));
    std::string wav = Synth::wav(samples);
    // The header takes 44 bytes and each sample two, as 16-bit numbers of a single channel.
    ASSERT_EQ(wav.size(), 44 + samples.size() * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    uint32_t dataBytes = 0;
    // The byte count of the sample data is stored at offset 40. Copying it out avoids a misaligned
    // read; the value is little-endian in the file, so the comparison expects a little-endian
    // machine.
    std::memcpy(&dataBytes, wav.data() + 40, 4);
    EXPECT_EQ(dataBytes, samples.size() * 2);
}

TEST(Synth, RecipesAreAudibleBoundedAndRepeatable) {
    for (const char* recipe : {"sweep", "ding", "chord", "thud", "swish", "roar", "zap", "tick", "music"}) {
        SoundDesign design{recipe, 0.4f, {300, 600}};
        std::vector<float> a = Synth::render(design);
        ASSERT_FALSE(a.empty()) << recipe;
        float peak = 0;
        for (float v : a) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f) << recipe << " is silent";
        // Compares the floats exactly, so a recipe that uses noise has to produce the same noise
        // on each call.
        EXPECT_EQ(a, Synth::render(design)) << recipe << " differs between builds";
    }
    // An unknown recipe, a length of zero and an overlong one each give an empty list, which
    // callers can test for.
    EXPECT_TRUE(Synth::render(SoundDesign{"kazoo", 0.4f, {}}).empty());
    EXPECT_TRUE(Synth::render(SoundDesign{"ding", 0.0f, {}}).empty());
    EXPECT_TRUE(Synth::render(SoundDesign{"ding", 600.0f, {}}).empty());
}

TEST(Synth, MusicLastsWholeBarsSoThatItLoops) {
    // 150 beats per minute: a bar of 4 beats is 1.6 s, so 16 s is exactly 10 bars and 15 s rounds to 9.
    EXPECT_EQ(Synth::render(SoundDesign{"music", 16.0f, {150, 220, 1}}).size(), size_t(16.0f * Synth::kRate));
    // 15 / 1.6 is 9.375, so nine bars remain and the music lasts 14.4 seconds, shorter than was
    // asked.
    EXPECT_EQ(Synth::render(SoundDesign{"music", 15.0f, {150, 220, 1}}).size(),
              size_t(9 * 1.6f * Synth::kRate));
}

class WrittenFilesTest : public ::testing::Test {
protected:
    // Frames and textures made without a running director wait in the autorelease pool.
    void TearDown() override {
        tern::SpriteFrameCache::destroyInstance();
        tern::TextureCache::destroyInstance();
        tern::AutoreleasePool::shared().drain();
    }
    // GoogleTest builds a new fixture object for each test, so each gets a directory of its own,
    // removed after TearDown.
    testsupport::TempDir dir;
};

TEST_F(WrittenFilesTest, ASheetLoadsInTheEngineWithEveryFrameAndItsPixels) {
    std::vector<NamedImage> frames;
    for (int i = 0; i < 5; ++i) {
        // Size and red value differ from frame to frame, from 10x12 with red 0 to 38x24 with red
        // 160, so two frames swapped in the sheet would be noticed.
        Image img(10 + i * 7, 12 + i * 3);
        img.fill(Rgba{uint8_t(40 * i), 200, 10, 255});
        frames.push_back(NamedImage{"f" + std::to_string(i) + ".png", img});
    }
    // The characters & and < have a meaning in XML, so this name survives just when the writer
    // escapes it and the engine's reader turns it back.
    frames.push_back(NamedImage{"with space & <amp>.png", Image(4, 4)});
    ASSERT_TRUE(SheetWriter::write(dir.path(), "ui/test", frames));
    tern::FileUtils::getInstance()->setAssetRoot(dir.path());
    auto* cache = tern::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("ui/test.plist"));
    for (int i = 0; i < 5; ++i) {
        tern::SpriteFrame* f = cache->spriteFrameByName("f" + std::to_string(i) + ".png");
        ASSERT_NE(f, nullptr) << i;
        EXPECT_EQ(f->getOriginalSize().width, 10 + i * 7);
        EXPECT_EQ(f->getOriginalSize().height, 12 + i * 3);
        const auto& px = f->getTexture()->getPixels();
        // Byte offset of the frame's top left pixel, (y * width + x) * 4: for x 3 and y 2 in a
        // sheet 64 wide that is 131 * 4 = 524. Red is at that byte and green at the next.
        size_t at = (size_t(f->getRect().origin.y) * size_t(f->getTexture()->getPixelsWide()) +
                     size_t(f->getRect().origin.x)) *
                    4;
        EXPECT_EQ(px[at], 40 * i);
        EXPECT_EQ(px[at + 1], 200);
    }
    EXPECT_NE(cache->spriteFrameByName("with space & <amp>.png"), nullptr);
}

TEST_F(WrittenFilesTest, ABitmapFontListsEveryCharacterInsideItsPage) {
    TextRenderer renderer("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    if (!renderer.isOpen()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    BitmapFontDesign design{"fonts/n.fnt", 24, Rgba{255, 255, 255, 255}, Rgba{0, 0, 0, 255}, "0123456789+x"};
    ASSERT_TRUE(FontWriter::write(dir.path(), design, renderer));
    std::ifstream in(dir.file("fonts/n.fnt"));
    std::stringstream text;
    text << in.rdbuf();
    std::string fnt = text.str();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(fnt, m, std::regex(R"(scaleW=(\d+) scaleH=(\d+))")));
    // Taken out as numbers now, because m is reused for the next search.
    int w = std::stoi(m[1]), h = std::stoi(m[2]);
    EXPECT_NE(fnt.find("page id=0 file=\"n.png\""), std::string::npos);
    EXPECT_TRUE(std::ifstream(dir.file("fonts/n.png")).good());
    ASSERT_TRUE(std::regex_search(fnt, m, std::regex(R"(chars count=(\d+))")));
    EXPECT_EQ(std::stoi(m[1]), 13);  // the twelve characters and the space
    // The groups are id, x, y, width, height and advance, numbered 1 to 6. Offsets may be negative
    // and are matched without being captured.
    std::regex charLine(
        R"(char id=(\d+) x=(\d+) y=(\d+) width=(\d+) height=(\d+) xoffset=-?\d+ yoffset=-?\d+ xadvance=(\d+))");
    int count = 0;
    for (auto it = std::sregex_iterator(fnt.begin(), fnt.end(), charLine); it != std::sregex_iterator();
         ++it, ++count) {
        const std::smatch& c = *it;
        EXPECT_LE(std::stoi(c[2]) + std::stoi(c[4]), w);
        EXPECT_LE(std::stoi(c[3]) + std::stoi(c[5]), h);
        // With an advance of zero the next character would be drawn on top of this one.
        EXPECT_GT(std::stoi(c[6]), 0) << "character " << c[1];
    }
    // Counts the lines that really match the expected form, so a character line that is missing or
    // malformed is caught even when the declared count is right.
    EXPECT_EQ(count, 13);
}

}  // namespace
