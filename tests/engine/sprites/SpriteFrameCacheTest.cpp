/*
 * Checks that image files become shared textures and that sheet metadata becomes named frames. The
 * first group works on the texture cache alone: direct loads, lookups, removal, and loads done
 * ahead by a worker whose results arrive either when the image is asked for or through the
 * scheduler's update. The second group loads sheets into the frame cache, which fetches its
 * textures from the texture cache, so both are asserted together. Both caches are process-wide
 * singletons, and the counts hold because the base fixture destroys them after each test.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SpriteTestSupport.h"
#include "engine/core/Director.h"
#include "engine/sprites/TextureCache.h"

namespace tern::testing {
namespace {

class TextureCacheTest : public SpriteAssets {};

TEST_F(TextureCacheTest, LoadsPixelsTopRowFirstAsRGBA) {
    Texture* texture = TextureCache::getInstance()->addImage("sheet.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->getPixelsWide(), 16);
    ASSERT_EQ(texture->getPixelsHigh(), 8);
    // The fixture encodes each pixel's column in red and its row in green.
    const auto& px = texture->getPixels();
    // Three corners and one inner pixel are enough to expose swapped axes or a flipped row order.
    // The largest encoded values, 15 * 16 = 240 in red and 7 * 32 = 224 in green, still fit in a
    // byte.
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {3, 5}, {15, 7}}) {
        // Four bytes per pixel, rows stored without padding: (3, 5) gives (5 * 16 + 3) * 4 = 332,
        // where red must be 48 and green 160.
        size_t at = (static_cast<size_t>(y) * 16 + static_cast<size_t>(x)) * 4;
        EXPECT_EQ(px[at], x * 16);
        EXPECT_EQ(px[at + 1], y * 32);
        EXPECT_EQ(px[at + 2], 100);
        EXPECT_EQ(px[at + 3], 255);
    }
    EXPECT_EQ(texture->getName(), fixturePath("sheet.png"));
}

TEST_F(TextureCacheTest, SharesOneTexturePerFileWhateverTheName) {
    TextureCache* cache = TextureCache::getInstance();
    Texture* png = cache->addImage("sheet.png");
    // The second name has another extension and the third is a full path, yet both must lead to
    // the texture already loaded. A key made from the name as given would create further entries
    // and break the count of 1.
    EXPECT_EQ(cache->addImage("sheet.pvr.ccz"), png);
    EXPECT_EQ(cache->addImage(fixturePath("sheet.png")), png);
    EXPECT_EQ(cache->textureForKey("sheet.pvr.ccz"), png);
    EXPECT_EQ(cache->count(), 1u);
}

TEST_F(TextureCacheTest, MissingOrUnreadableImageGivesNullAndALogLine) {
    for (const char* name : {"nowhere.png", "strings.xml", ""}) {
        // A fresh capture for each name, so that the single line is owed by that name and not
        // summed over the loop.
        LogCapture log;
        EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr) << name;
        EXPECT_EQ(log.lines.size(), 1u) << name;
    }
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
}

TEST_F(TextureCacheTest, RemovingKeepsTexturesStillInUseAlive) {
    TextureCache* cache = TextureCache::getInstance();
    // The RefPtr is the reference outside the cache that must protect this texture. The generated
    // one below gets none, so once the pool is drained only the cache holds it.
    RefPtr<Texture> held = cache->addImage("sheet.png");
    cache->addTexture(Texture::createWithPixels(1, 1, {0, 0, 0, 0}, "generated"), "generated");
    ASSERT_EQ(cache->count(), 2u);
    AutoreleasePool::shared().drain();  // as at the end of a frame: only the holders' references remain
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_EQ(cache->textureForKey("sheet.png"), held.get());
    // Removal accepts the alternative name as well, so the entry made as "sheet.png" has to
    // disappear.
    cache->removeTextureForKey("sheet.pvr.ccz");
    EXPECT_EQ(cache->textureForKey("sheet.png"), nullptr);
    EXPECT_EQ(held->getPixelsWide(), 16);  // still valid for its holder
    // The entry is gone although the old texture lives on in `held`, so this call has to fill the
    // cache again before removal by pointer can be tried.
    cache->addImage("sheet.png");
    cache->removeTexture(cache->textureForKey("sheet.png"));
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(TextureCacheTest, ImagesAskedForAheadArriveWithTheSamePixels) {
    TextureCache* cache = TextureCache::getInstance();
    // Copied by value, because the texture that owns these pixels is dropped from the cache on the
    // next line and the copy is compared until the end of the test.
    const std::vector<uint8_t> direct = cache->addImage("sheet.png")->getPixels();
    cache->removeAllTextures();

    // Taken when asked for, whether the worker has finished it or not.
    cache->prefetchImage("sheet.pvr.ccz");
    cache->prefetchImage("sheet.png");  // the same file: decoded once
    Texture* taken = cache->addImage("sheet.png");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getPixels(), direct);
    EXPECT_EQ(taken->getName(), fixturePath("sheet.png"));
    EXPECT_EQ(cache->count(), 1u);

    // Handed over by the frame's update without being asked for.
    cache->removeAllTextures();
    cache->prefetchImage("sheet.png");
    // The update is what places a finished image in the cache, so the loop alternates sleeping,
    // which gives the worker time, with updating. It stops as soon as the texture appears. The
    // limit of 2000 rounds, at least two seconds, turns a lost image into a failed assertion and
    // not an endless loop.
    for (int frame = 0; frame < 2000 && !cache->textureForKey("sheet.png"); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Director::getInstance()->getScheduler().update(1.0f / 60);
    }
    ASSERT_NE(cache->textureForKey("sheet.png"), nullptr);
    EXPECT_EQ(cache->textureForKey("sheet.png")->getPixels(), direct);
    // The fixture's TearDown leaves the Director alone, so a test that drives its scheduler has to
    // destroy it here to keep state from reaching the next test.
    Director::destroyInstance();
}

TEST_F(TextureCacheTest, ImageThatFailsAheadLogsOnceWhenAskedFor) {
    // With 0 frames the image is asked for straight after the prefetch, before any update has run.
    // With 50 there are at least 50 ms and 50 updates in between, time for the failure to come
    // back first. Both paths must end in the same single log line.
    for (int frames : {0, 50}) {
        for (const char* name : {"nowhere.png", "strings.xml"}) {
            SCOPED_TRACE(std::string(name) + " after " + std::to_string(frames) + " frames");
            LogCapture log;
            TextureCache::getInstance()->prefetchImage(name);
            for (int frame = 0; frame < frames; ++frame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Director::getInstance()->getScheduler().update(1.0f / 60);
            }
            EXPECT_TRUE(log.lines.empty()) << "nothing is said until the image is asked for";
            EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr);
            EXPECT_EQ(log.lines.size(), 1u) << log.text();
        }
    }
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
    Director::destroyInstance();
}

TEST_F(TextureCacheTest, DroppingTheCacheDropsImagesStillDecoding) {
    // Each round creates a new cache, starts a decode and destroys the cache at once. Repeating it
    // lets the destruction meet the worker at different stages, and a crash or hang would be the
    // failure.
    for (int i = 0; i < 20; ++i) {
        TextureCache::getInstance()->prefetchImage("sheet.png");
        TextureCache::destroyInstance();
    }
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
}

class FrameCacheTest : public SpriteAssets {
protected:
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
};

TEST_F(FrameCacheTest, ReadsFramesOfEveryFormat) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet0.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet2.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet3.plist"));
    // The rect carries the upright picture's size even when the frame is stored turned: "r.png" is
    // 4×2 here but covers 2×4 texels. The offset runs from the centre of the untrimmed size to the
    // centre of the picture. For "c.png" the left edge is 5 / 2 - 1 - 3 / 2 = 0, so it touches the
    // left side.
    const struct {
        const char* name;
        Rect rect;
        bool rotated;
        Point offset;
        Size original;
    } cases[] = {
        {"b.png", Rect(4, 4, 3, 2), false, Point(0.5f, 0), Size(5, 2)},
        {"a.png", Rect(0, 0, 4, 2), false, Point(1, -1), Size(6, 4)},
        {"r.png", Rect(8, 0, 4, 2), true, Point(0, 0), Size(4, 2)},
        {"c.png", Rect(1, 2, 3, 4), true, Point(-1, 0), Size(5, 4)},
    };
    Texture* texture = TextureCache::getInstance()->textureForKey("sheet.png");
    ASSERT_NE(texture, nullptr);
    for (const auto& c : cases) {
        SpriteFrame* frame = cache()->spriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->getRect(), c.rect) << c.name;
        EXPECT_EQ(frame->isRotated(), c.rotated) << c.name;
        EXPECT_EQ(frame->getOffset(), c.offset) << c.name;
        EXPECT_EQ(frame->getOriginalSize(), c.original) << c.name;
        EXPECT_EQ(frame->getName(), c.name);
        EXPECT_EQ(frame->getTexture(), texture) << c.name;
    }
    // Three sheets were loaded, but they share one image and must not each bring their own
    // texture.
    EXPECT_EQ(TextureCache::getInstance()->count(), 1u);
    EXPECT_EQ(cache()->frameNamesOfFile("sheet2.plist"),
              (std::vector<std::string>{"a.png", "r.png", "shared.png"}));
}

TEST_F(FrameCacheTest, RemovingASheetLeavesTheOthersFrames) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet2.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("other.plist"));
    SpriteFrame* shared = cache()->spriteFrameByName("shared.png");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->getRect(), Rect(12, 4, 3, 3));  // the later sheet's frame replaced the earlier one

    // "shared.png" is listed by both sheets. Since the later one replaced it, removing the earlier
    // sheet must leave it alone, and the pointer comparison below shows that it is the same
    // object, not a reloaded one.
    cache()->removeSpriteFramesFromFile("sheet2.plist");
    EXPECT_FALSE(cache()->hasSpriteFrame("a.png"));
    EXPECT_FALSE(cache()->hasSpriteFrame("r.png"));
    EXPECT_TRUE(cache()->hasSpriteFrame("d.png"));
    EXPECT_EQ(cache()->spriteFrameByName("shared.png"), shared);
    EXPECT_FALSE(cache()->isSheetLoaded("sheet2.plist"));
    EXPECT_TRUE(cache()->isSheetLoaded("other.plist"));
}

TEST_F(FrameCacheTest, LoadingASheetAgainOnlyRestoresItsRemovedFrames) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet2.plist"));
    // Holding the first frame keeps its address from being reused after the removal, so the later
    // pointer comparison can succeed only if that very object is put back.
    RefPtr<SpriteFrame> first = cache()->spriteFrameByName("a.png");
    cache()->removeSpriteFrameByName("a.png");
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet2.plist"));
    // Naming the texture for a sheet that is already loaded must neither add frames nor replace
    // existing ones, hence the count of 3.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet2.plist", "sheet.png"));
    EXPECT_EQ(cache()->spriteFrameByName("a.png"), first.get());
    EXPECT_EQ(cache()->count(), 3u);
}

TEST_F(FrameCacheTest, ExplicitTextureIsUsedInsteadOfTheMetadataOne) {
    // The metadata of sheet3 names "missing.png" only as its second choice; here neither is consulted.
    Texture* own = Texture::createWithPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 0), "own");
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet3.plist", own));
    EXPECT_EQ(cache()->spriteFrameByName("c.png")->getTexture(), own);
    // `own` was never added to the texture cache, so a count of 0 shows that loading the sheet
    // fetched no image at all.
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
}

TEST_F(FrameCacheTest, BrokenSheetsAddNoFramesAndLogOnce) {
    for (const char* name : {"truncated.plist", "frames_array.plist", "no_texture.plist", "absent.plist"}) {
        LogCapture log;
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(name)) << name;
        EXPECT_FALSE(log.lines.empty()) << name;
        EXPECT_LE(log.lines.size(), 2u) << name;  // the file's own problem, and the sheet giving up
        // The cache is not emptied between names, so frames left behind by one broken sheet would
        // also show up in the following rounds.
        EXPECT_EQ(cache()->count(), 0u) << name;
        EXPECT_FALSE(cache()->isSheetLoaded(name)) << name;
    }
}

TEST_F(FrameCacheTest, BadFramesAreSkippedWithOneLineAndGoodOnesKept) {
    LogCapture log;
    // Loading still reports success when some frames are unusable. The skipped ones are summed up
    // in a single line with their number, not logged one by one.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("bad_frames.plist"));
    EXPECT_EQ(cache()->frameNamesOfFile("bad_frames.plist"), std::vector<std::string>{"good.png"});
    EXPECT_EQ(cache()->spriteFrameByName("good.png")->getOriginalSize(), Size(2, 2));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("4 frame(s) skipped"), std::string::npos) << log.lines[0];
}

TEST_F(FrameCacheTest, SheetReadAheadIsAddedOnlyWhenLoaded) {
    cache()->prefetchSpriteFramesWithFile("sheet2.plist");
    // Reading ahead must stay invisible: neither the sheet nor its frames count as present until
    // the load itself.
    EXPECT_FALSE(cache()->isSheetLoaded("sheet2.plist"));
    EXPECT_FALSE(cache()->hasSpriteFrame("a.png"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet2.plist"));
    EXPECT_EQ(cache()->frameNamesOfFile("sheet2.plist"),
              (std::vector<std::string>{"a.png", "r.png", "shared.png"}));
    EXPECT_EQ(cache()->spriteFrameByName("a.png")->getTexture(),
              TextureCache::getInstance()->textureForKey("sheet.png"));

    // A sheet read ahead and then dropped is read again when it is loaded.
    cache()->prefetchSpriteFramesWithFile("other.plist");
    cache()->removeSpriteFramesFromFile("other.plist");
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("other.plist"));
    EXPECT_TRUE(cache()->hasSpriteFrame("d.png"));
}

TEST_F(FrameCacheTest, MissingFrameIsNullWithALogLine) {
    LogCapture log;
    EXPECT_EQ(cache()->spriteFrameByName("nothing.png"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(FrameCacheTest, HandAddedFramesCanBeRemovedByName) {
    Texture* texture = Texture::createWithPixels(2, 2, std::vector<uint8_t>(16, 255), "t");
    // The frame is created without a name. Adding it under "whole" must also store that name in
    // the frame, which the getName check relies on.
    cache()->addSpriteFrame(SpriteFrame::create(texture), "whole");
    ASSERT_NE(cache()->spriteFrameByName("whole"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("whole")->getName(), "whole");
    cache()->removeSpriteFrameByName("whole");
    EXPECT_FALSE(cache()->hasSpriteFrame("whole"));
}

}  // namespace
}  // namespace tern::testing
