// Textures of image files may be loaded for their size only, their pixels decoded when a renderer
// first needs them: what a renderer that draws nothing sees, what a screenshot shows, and what
// happens when the file can no longer give the pixels.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/ImageDecoder.h"
#include "engine/sprites/Sprite.h"
#include "tests/support/TempDir.h"

namespace tern::testing {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One frame of a scene drawn by a renderer; the director is gone afterwards, the caches stay.
void drawFrame(Renderer& renderer, const std::function<void(Scene*)>& fill) {
    Director* director = Director::getInstance();
    director->setRenderer(&renderer);
    Scene* scene = Scene::create();
    fill(scene);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    director->setRenderer(nullptr);
    Director::destroyInstance();
}

// Every frame of a sheet (upright and turned ones), blown up side by side.
void addSheetFrames(Scene* scene, const std::string& plist) {
    float x = 60;
    for (const std::string& name : SpriteFrameCache::getInstance()->frameNamesOfFile(plist)) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr) << name;
        sprite->setScale(20);
        sprite->setPosition(x, 240);
        scene->addChild(sprite);
        x += 140;
    }
}

class TexturePixelsTest : public SpriteAssets {
protected:
    // Textures free the copies a renderer made of them, so it outlives the caches emptied at the end.
    std::unique_ptr<SdlRenderer> renderer_ = SdlRenderer::createOffscreen(800, 480);
};

// The file with its pixel data made unreadable after the size: a PNG cut after its IHDR chunk, a
// JPEG whose first Huffman table counts more codes than there can be. The decoder refuses such a
// file, so only a reading of the header gives its size.
std::string damagedAfterSize(std::string bytes) {
    if (bytes.compare(1, 3, "PNG") == 0) return bytes.substr(0, 33);
    const size_t table = bytes.find("\xff\xc4");
    if (table == std::string::npos) return {};
    bytes.replace(table + 5, 16, 16, '\xff');  // after the marker, length and table number
    return bytes;
}

TEST_F(TexturePixelsTest, HeaderGivesTheSizeTheDecoderGives) {
    testsupport::TempDir dir;
    // Fill bytes may stand before any marker; the frame header then comes later than its neighbours.
    std::string padded = readFile(fixturePath("photo.jpg"));
    padded.insert(2, "\xff\xff\xff", 3);
    writeFile(dir.file("padded.jpg"), padded);
    for (const std::string& path : {fixturePath("sheet.png"), fixturePath("photo.jpg"),
                                    fixturePath("photo-progressive.jpg"), dir.file("padded.jpg")}) {
        SCOPED_TRACE(path);
        DecodedImage decoded = ImageDecoder::decode(path);
        ASSERT_EQ(decoded.error, "");
        DecodedImage sized = ImageDecoder::readSize(path);
        EXPECT_EQ(sized.error, "");
        EXPECT_EQ(sized.path, path);
        EXPECT_EQ(sized.width, decoded.width);
        EXPECT_EQ(sized.height, decoded.height);
        EXPECT_TRUE(sized.rgba.empty());

        const std::string damaged = damagedAfterSize(readFile(path));
        ASSERT_FALSE(damaged.empty());
        writeFile(dir.file("damaged"), damaged);
        ASSERT_NE(ImageDecoder::decode(dir.file("damaged")).error, "");
        DecodedImage fromHeader = ImageDecoder::readSize(dir.file("damaged"));
        EXPECT_EQ(fromHeader.error, "");
        EXPECT_EQ(fromHeader.width, decoded.width);
        EXPECT_EQ(fromHeader.height, decoded.height);
    }
}

TEST_F(TexturePixelsTest, FilesTheDecoderRefusesFailBySizeToo) {
    testsupport::TempDir dir;
    const std::string png = readFile(fixturePath("sheet.png"));
    const std::string jpeg = readFile(fixturePath("photo.jpg"));
    const std::vector<std::pair<std::string, std::string>> files = {
        {"cut-in-signature.png", png.substr(0, 6)},
        {"cut-in-header.png", png.substr(0, 20)},
        {"cut-before-frame.jpg", jpeg.substr(0, 200)},  // inside the long comment
        {"scan-first.jpg", std::string("\xff\xd8\xff\xda\x00\x02", 6) + jpeg.substr(2)},
        {"empty.png", ""},
    };
    // Pictures are PNG or JPEG files: a bitmap is refused as well.
    std::vector<std::string> paths = {fixturePath("strings.xml"), fixturePath("sheet.bmp"),
                                      dir.file("nowhere.png")};
    for (const auto& [name, bytes] : files) {
        writeFile(dir.file(name), bytes);
        paths.push_back(dir.file(name));
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ASSERT_NE(ImageDecoder::decode(path).error, "");
        DecodedImage sized = ImageDecoder::readSize(path);
        EXPECT_NE(sized.error, "");
        EXPECT_TRUE(sized.rgba.empty());
    }
}

// A valid grey PNG of the given size, black, its pixels in one stored (uncompressed) deflate block.
std::string greyPng(uint32_t width, uint32_t height) {
    const auto bigEndian = [](uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    const auto crc32 = [](const std::string& bytes) {
        uint32_t crc = 0xffffffffu;
        for (const char c : bytes) {
            crc ^= static_cast<uint8_t>(c);
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return crc ^ 0xffffffffu;
    };
    const auto chunk = [&](const std::string& type, const std::string& data) {
        return bigEndian(static_cast<uint32_t>(data.size())) + type + data + bigEndian(crc32(type + data));
    };
    const std::string rows(static_cast<size_t>(width + 1) * height, '\0');  // filter byte, then pixels
    uint32_t a = 1, b = 0;                                                  // adler-32 of the rows
    for (const char c : rows) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    const auto length = static_cast<uint16_t>(rows.size());
    std::string stored = {'\x78',
                          '\x01',
                          '\x01',
                          static_cast<char>(length),
                          static_cast<char>(length >> 8),
                          static_cast<char>(~length),
                          static_cast<char>(~length >> 8)};
    stored += rows + bigEndian((b << 16) | a);
    const std::string header =
        bigEndian(width) + bigEndian(height) + std::string{'\x08', '\0', '\0', '\0', '\0'};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", stored) +
           chunk("IEND", "");
}

// A few hundred bytes may claim a picture of gigabytes: beyond 8192 pixels a side a picture is
// refused, by its size and by the decoder alike, before anything is decoded.
TEST_F(TexturePixelsTest, PicturesLongerThanTheLargestTextureAreRefusedUnread) {
    testsupport::TempDir dir;
    std::string hugeJpeg = readFile(fixturePath("photo.jpg"));
    const size_t frame = hugeJpeg.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    hugeJpeg.replace(frame + 5, 4, "\xea\x60\xea\x60");  // 60000 x 60000
    struct Case {
        std::string name;
        std::string bytes;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"longest.png", greyPng(8192, 1), true},
        {"tallest.png", greyPng(1, 8192), true},
        {"too-long.png", greyPng(8193, 1), false},
        {"too-tall.png", greyPng(1, 8193), false},
        {"huge.jpg", hugeJpeg, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file(c.name), c.bytes);
        const DecodedImage decoded = ImageDecoder::decode(dir.file(c.name));
        const DecodedImage sized = ImageDecoder::readSize(dir.file(c.name));
        if (c.taken) {
            ASSERT_EQ(decoded.error, "");
            EXPECT_EQ(sized.error, "");
            EXPECT_EQ(sized.width, decoded.width);
            EXPECT_EQ(sized.height, decoded.height);
        } else {
            EXPECT_NE(decoded.error.find("too large"), std::string::npos) << decoded.error;
            EXPECT_EQ(sized.error, decoded.error);
            EXPECT_TRUE(decoded.rgba.empty());
        }
    }
}

TEST_F(TexturePixelsTest, TextureLoadedForItsSizeDecodesItsPixelsOnlyWhenAskedFor) {
    const std::vector<uint8_t> expected = ImageDecoder::decode(fixturePath("sheet.png")).rgba;
    TextureCache* cache = TextureCache::getInstance();
    cache->setDecodesPixels(false);
    cache->prefetchImage("photo.jpg");  // nothing to read ahead for a size
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet2.plist"));
    Texture* texture = cache->textureForKey("sheet.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 16);
    EXPECT_EQ(texture->getPixelsHigh(), 8);
    EXPECT_EQ(texture->getContentSize(), Size(16, 8));

    NullRenderer headless;
    drawFrame(headless, [](Scene* scene) { addSheetFrames(scene, "sheet2.plist"); });
    EXPECT_GT(headless.stats().drawCalls, 0u);
    EXPECT_FALSE(texture->holdsPixels()) << "a renderer that draws nothing needs no pixels";
    EXPECT_EQ(cache->count(), 1u) << "nothing was read ahead";

    EXPECT_EQ(texture->getPixels(), expected);
    EXPECT_TRUE(texture->holdsPixels());
    texture->releasePixels();
    EXPECT_FALSE(texture->holdsPixels());
    EXPECT_EQ(texture->getPixels(), expected) << "the file gives them again";

    // A texture made from pixels has no file to take them from again.
    RefPtr<Texture> generated = Texture::createWithPixels(1, 1, {1, 2, 3, 4}, "generated");
    generated->releasePixels();
    EXPECT_EQ(generated->getPixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(TexturePixelsTest, ScreenshotShowsThePicturesAsWhenDecodedAhead) {
    ASSERT_NE(renderer_, nullptr);
    std::vector<std::vector<uint8_t>> shots;
    for (bool decodesPixels : {true, false}) {
        TextureCache::getInstance()->setDecodesPixels(decodesPixels);
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet2.plist"));
        EXPECT_EQ(TextureCache::getInstance()->textureForKey("sheet.png")->holdsPixels(), decodesPixels);
        drawFrame(*renderer_, [](Scene* scene) { addSheetFrames(scene, "sheet2.plist"); });
        shots.push_back(renderer_->readPixels());
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }
    ASSERT_EQ(shots[0].size(), 800u * 480 * 4);
    size_t lit = 0;
    for (size_t i = 0; i < shots[0].size(); i += 4) lit += shots[0][i] || shots[0][i + 1] || shots[0][i + 2];
    EXPECT_GT(lit, 3u * 20 * 20) << "the pictures are on the screen";
    EXPECT_TRUE(shots[0] == shots[1]) << "the same pixels, whenever they were decoded";
}

TEST_F(TexturePixelsTest, ImageFileChangedSinceLoadingDrawsNothingAndSaysSoOnce) {
    ASSERT_NE(renderer_, nullptr);
    testsupport::TempDir dir;
    const std::string path = dir.file("sheet.png");
    for (const std::string& replacement : {std::string("not an image"), readFile(fixturePath("photo.jpg"))}) {
        SCOPED_TRACE(replacement.size());
        writeFile(path, readFile(fixturePath("sheet.png")));
        TextureCache::getInstance()->setDecodesPixels(false);
        RefPtr<Texture> texture = TextureCache::getInstance()->addImage(path);
        ASSERT_NE(texture, nullptr);
        writeFile(path, replacement);

        LogCapture log;
        EXPECT_TRUE(texture->getPixels().empty());
        drawFrame(*renderer_, [&](Scene* scene) {
            for (bool turned : {false, true}) {  // an upright and a turned picture of the texture
                Sprite* sprite = Sprite::createWithTexture(texture.get(), Rect(0, 0, 8, 4), turned);
                ASSERT_NE(sprite, nullptr);
                sprite->setScale(20);
                sprite->setPosition(turned ? 600 : 200, 240);
                scene->addChild(sprite);
            }
        });
        EXPECT_EQ(texture->getPixelsWide(), 16) << "the size the game laid out with stays";
        EXPECT_EQ(log.lines.size(), 1u) << log.text();
        EXPECT_TRUE(log.hasPrefix("texture " + path)) << log.text();
        std::vector<uint8_t> shot = renderer_->readPixels();
        size_t lit = 0;
        for (size_t i = 0; i < shot.size(); i += 4) lit += shot[i] || shot[i + 1] || shot[i + 2];
        EXPECT_EQ(lit, 0u) << "nothing drawn in place of the picture";
        TextureCache::destroyInstance();
    }
}

TEST_F(TexturePixelsTest, SheetsOfOneImageShareItsTexture) {
    for (bool decodesPixels : {true, false}) {
        SCOPED_TRACE(decodesPixels ? "decoded ahead" : "size only");
        TextureCache* cache = TextureCache::getInstance();
        cache->setDecodesPixels(decodesPixels);
        SpriteFrameCache* frames = SpriteFrameCache::getInstance();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("sheet2.plist"));
        Texture* texture = frames->spriteFrameByName("a.png")->getTexture();
        // Read again after its frames went, from another sheet naming the image another way, and
        // after the sheets were forgotten altogether.
        frames->removeSpriteFramesFromFile("sheet2.plist");
        ASSERT_TRUE(frames->addSpriteFramesWithFile("sheet2.plist"));
        ASSERT_TRUE(frames->addSpriteFramesWithFile("sheet3.plist"));
        EXPECT_EQ(frames->spriteFrameByName("a.png")->getTexture(), texture);
        EXPECT_EQ(frames->spriteFrameByName("c.png")->getTexture(), texture);
        SpriteFrameCache::destroyInstance();
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet2.plist"));
        EXPECT_EQ(SpriteFrameCache::getInstance()->spriteFrameByName("r.png")->getTexture(), texture);
        EXPECT_EQ(cache->count(), 1u);
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }
}

}  // namespace
}  // namespace tern::testing
