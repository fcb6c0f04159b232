// A sheet of the generated pack rewritten the way other packers write it (format 3, with every second
// picture turned in its texture) must draw exactly as the original.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/core/Director.h"
#include "engine/files/PropertyList.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "tests/support/TempDir.h"

namespace tern::testing {
namespace {

const std::string kPack = std::string(RUNNER_BINARY_DIR) + "/assets/";
constexpr int kCell = 100;  // every picture of the pack's sheet fits a cell
constexpr int kColumns = 8;
constexpr int kRows = 4;  // the 800 × 480 screen, one pixel a point

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    std::string offset;
    std::string sourceSize;
};

std::vector<PackedFrame> readFormat2(const PlistValue& root) {
    std::vector<PackedFrame> frames;
    const PlistValue& dict = root["frames"];
    for (size_t i = 0; i < dict.size(); ++i) {
        const PlistValue& d = dict.items()[i];
        PackedFrame f;
        f.name = dict.keys()[i];
        EXPECT_FALSE(d["rotated"].asBoolean(false)) << "the pack's sheets hold unturned pictures";
        EXPECT_EQ(std::sscanf(d["frame"].asString().c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h), 4);
        f.offset = d["offset"].asString();
        f.sourceSize = d["sourceSize"].asString();
        frames.push_back(f);
    }
    return frames;
}

// The pictures side by side in one row of a new texture, every second one turned 90° clockwise (its
// left column along the top of its region, right to left), with the format-3 description of each.
// Pictures keep the clear margin they have in the pack's sheet, as filtering reads a little beyond
// a picture's edge.
constexpr int kPadding = 2;
struct Converted {
    RefPtr<Texture> texture;
    std::string plist;
};

Converted convert(const std::vector<PackedFrame>& frames, const Texture& source) {
    int width = kPadding, height = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        bool turned = i % 2 == 1;
        width += (turned ? frames[i].h : frames[i].w) + kPadding;
        height = std::max(height, (turned ? frames[i].w : frames[i].h) + 2 * kPadding);
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    auto pixel = [](std::vector<uint8_t>& image, int imageWidth, int x, int y) {
        return &image[(static_cast<size_t>(y) * static_cast<size_t>(imageWidth) + static_cast<size_t>(x)) *
                      4];
    };
    std::vector<uint8_t> from = source.getPixels();
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    int left = kPadding;
    for (size_t i = 0; i < frames.size(); ++i) {
        const PackedFrame& f = frames[i];
        bool turned = i % 2 == 1;
        for (int py = 0; py < f.h; ++py)
            for (int px = 0; px < f.w; ++px) {
                int tx = turned ? left + f.h - 1 - py : left + px;
                int ty = kPadding + (turned ? px : py);
                const uint8_t* in = pixel(from, source.getPixelsWide(), f.x + px, f.y + py);
                std::copy(in, in + 4, pixel(rgba, width, tx, ty));
            }
        int regionW = turned ? f.h : f.w;
        int regionH = turned ? f.w : f.h;
        plist += "<key>" + f.name +
                 "</key>\n<dict>\n<key>aliases</key><array/>\n<key>spriteOffset</key><string>" + f.offset +
                 "</string>\n<key>spriteSize</key><string>{" + std::to_string(f.w) + "," +
                 std::to_string(f.h) + "}</string>\n<key>spriteSourceSize</key><string>" + f.sourceSize +
                 "</string>\n<key>textureRect</key><string>{{" + std::to_string(left) + "," +
                 std::to_string(kPadding) + "},{" + std::to_string(regionW) + "," + std::to_string(regionH) +
                 "}}</string>\n<key>textureRotated</key>" + (turned ? "<true/>" : "<false/>") + "\n</dict>\n";
        left += regionW + kPadding;
    }
    plist +=
        "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>3</integer>\n<key>size</"
        "key><string>{" +
        std::to_string(width) + "," + std::to_string(height) +
        "}</string>\n<key>textureFileName</key><string>converted.png</string>\n</dict>\n</dict>\n</plist>\n";
    return {Texture::createWithPixels(width, height, std::move(rgba), "converted"), plist};
}

// The named frames drawn in a grid by the software renderer, one page of cells. Textures keep the copies
// the renderer made of them, so one renderer draws every page.
std::vector<uint8_t> drawPage(SdlRenderer& renderer, const std::vector<std::string>& names, size_t first) {
    Director* director = Director::getInstance();
    director->setRenderer(&renderer);
    Scene* scene = Scene::create();
    for (size_t i = first; i < names.size() && i < first + kColumns * kRows; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(names[i]);
        EXPECT_NE(sprite, nullptr) << names[i];
        if (!sprite) continue;
        int cell = static_cast<int>(i - first);
        sprite->setPosition(static_cast<float>(cell % kColumns * kCell + kCell / 2),
                            static_cast<float>(cell / kColumns * kCell + kCell / 2));
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    std::vector<uint8_t> shot = renderer.readPixels();
    director->setRenderer(nullptr);
    Director::destroyInstance();
    return shot;
}

class Format3SheetTest : public SpriteAssets {
protected:
    // Textures free the copies the renderer made of them, so it outlives the caches emptied at the end.
    std::unique_ptr<SdlRenderer> renderer_ = SdlRenderer::createOffscreen(800, 480);
};

TEST_F(Format3SheetTest, TurnedPicturesDrawAsInTheOriginalSheet) {
    const std::string original = kPack + "gamescene/items.plist";
    PlistValue root = PropertyList::readDictionary(original);
    Texture* texture = TextureCache::getInstance()->addImage(kPack + "gamescene/items.png");
    ASSERT_NE(texture, nullptr) << "the generated pack is missing";

    std::vector<PackedFrame> frames = readFormat2(root);
    ASSERT_GE(frames.size(), 4u);

    ASSERT_NE(renderer_, nullptr);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(original));
    std::vector<std::string> names = cache->frameNamesOfFile(original);
    ASSERT_EQ(names.size(), frames.size());
    std::vector<std::vector<uint8_t>> expected;
    for (size_t first = 0; first < names.size(); first += kColumns * kRows)
        expected.push_back(drawPage(*renderer_, names, first));
    cache->removeSpriteFrames();

    Converted converted = convert(frames, *texture);
    testsupport::TempDir dir;
    const std::string plist = dir.file("converted.plist");
    std::ofstream(plist) << converted.plist;
    LogCapture log;
    ASSERT_TRUE(cache->addSpriteFramesWithFile(plist, converted.texture.get()));
    EXPECT_EQ(log.text(), "") << "no picture is refused";
    ASSERT_EQ(cache->frameNamesOfFile(plist), names);
    for (size_t i = 0; i < names.size(); ++i) {
        SpriteFrame* frame = cache->spriteFrameByName(names[i]);
        EXPECT_EQ(frame->isRotated(), i % 2 == 1) << names[i];
        EXPECT_EQ(frame->getRect().size,
                  Size(static_cast<float>(frames[i].w), static_cast<float>(frames[i].h)))
            << names[i];
    }
    for (size_t page = 0; page < expected.size(); ++page) {
        std::vector<uint8_t> shot = drawPage(*renderer_, names, page * kColumns * kRows);
        ASSERT_EQ(shot.size(), expected[page].size());
        size_t drawn = 0, differing = 0;
        for (size_t i = 0; i < shot.size(); i += 4) {
            drawn += expected[page][i + 3] &&
                     (expected[page][i] || expected[page][i + 1] || expected[page][i + 2]);
            differing += !std::equal(&shot[i], &shot[i] + 4, &expected[page][i]);
        }
        EXPECT_GT(drawn, shot.size() / 4 / 50) << "the pictures cover the page";
        EXPECT_EQ(differing, 0u) << "page " << page;
    }
}

}  // namespace
}  // namespace tern::testing
