// Sprite sheets in the shapes other packers write (formats 0 to 3, turned pictures, aliases, polygon
// frames, a frame list in the wrong form): each reads to the frames it describes, or is refused with
// one log line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpriteTestSupport.h"

namespace tern::testing {
namespace {

// What one frame must read to. The rectangle keeps the picture's upright size even when it is
// turned in the texture: the arrow is 20 × 8 both in its rectangle and in its original size.
struct ExpectedFrame {
    const char* name;
    Rect rect;
    bool rotated;
    Point offset;
    Size original;
};

struct SheetCase {
    const char* file;
    bool loads;
    std::vector<std::string> names;  // in file order, aliases after their frame
    std::vector<ExpectedFrame> frames;
    size_t logLines;
};

// Formats 2 and 3 both describe these two pictures, and must read to the same frames.
const ExpectedFrame kArrow{"arrow.png", Rect(40, 2, 20, 8), true, Point(0, 0), Size(20, 8)};
const ExpectedFrame kGem{"gem.png", Rect(2, 40, 16, 16), false, Point(1, -1), Size(18, 18)};

class OutsideSheetsTest : public SpriteAssets {
protected:
    void SetUp() override {
        // The base set-up runs first, so the root set after it is the one in force when the tests
        // open sheets by bare file name.
        SpriteAssets::SetUp();
        FileUtils::getInstance()->setAssetRoot(std::string(RUNNER_TEST_FIXTURES) + "/outside/sheets");
    }
};

TEST_F(OutsideSheetsTest, EachSheetGivesItsFramesOrIsRefusedWithOneLine) {
    // A refused frame and a refused sheet differ: polygons.plist still loads with its one readable
    // frame and logs one line, while frames-array.plist fails as a whole and leaves no names.
    const SheetCase cases[] = {
        {"format0.plist",
         true,
         {"coin_0.png"},
         {{"coin_0.png", Rect(2, 2, 12, 10), false, Point(0.5f, -1), Size(14, 12)}},
         0},
        {"format1.plist",
         true,
         {"hero_run_01.png"},
         {{"hero_run_01.png", Rect(16, 2, 20, 30), false, Point(-1, 2), Size(24, 36)}},
         0},
        {"format2.plist", true, {"arrow.png", "gem.png"}, {kArrow, kGem}, 0},
        {"format3.plist",
         true,
         {"arrow.png", "banner.png", "gem.png", "gem_copy.png"},
         {kArrow,
          {"banner.png", Rect(56, 20, 40, 6), true, Point(-2, 1), Size(44, 10)},
          kGem,
          {"gem_copy.png", kGem.rect, false, kGem.offset, kGem.original}},
         0},
        {"polygons.plist", true, {"gem.png"}, {kGem}, 1},
        {"frames-array.plist", false, {}, {}, 1},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.file);
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        // A new capture for each sheet keeps the count of lines to that sheet alone.
        LogCapture log;
        EXPECT_EQ(cache->addSpriteFramesWithFile(c.file), c.loads);
        EXPECT_EQ(log.lines.size(), c.logLines) << log.text();
        EXPECT_EQ(cache->frameNamesOfFile(c.file), c.names);
        for (const ExpectedFrame& e : c.frames) {
            SCOPED_TRACE(e.name);
            SpriteFrame* frame = cache->spriteFrameByName(e.name);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->getRect(), e.rect);
            EXPECT_EQ(frame->isRotated(), e.rotated);
            EXPECT_EQ(frame->getOffset(), e.offset);
            EXPECT_EQ(frame->getOriginalSize(), e.original);
            EXPECT_EQ(frame->getTexture(), TextureCache::getInstance()->textureForKey("atlas.png"));
        }
        // Only the format 3 sheet lists four frames, so the size picks out the case with the
        // alias. The pointers are compared: the alias must give the same object, not an equal
        // copy.
        if (c.frames.size() == 4) {
            EXPECT_EQ(cache->spriteFrameByName("gem_copy.png"), cache->spriteFrameByName("gem.png"))
                << "an alias names the same frame";
        }
        // The sheets share names such as gem.png, so a frame left in the cache could answer for
        // the next sheet.
        cache->removeSpriteFrames();
    }
}

}  // namespace
}  // namespace tern::testing
