// A small scene drawn by the software renderer and compared with a picture a person checked.
// To accept a deliberate change of the drawing: RUNNER_UPDATE_GOLDEN=1 test_engine_render.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/ClippingRectNode.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/LabelTTF.h"

namespace {

using namespace tern;

// The same path is written in update mode and read for the comparison.
const std::string kGolden = std::string(RUNNER_TEST_FIXTURES) + "/render/golden-scene.png";

// A 64 × 64 picture with four coloured quarters and a dark frame: orientation errors show at once.
Texture* makeQuarters() {
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Four bytes per pixel, row after row: red, green, blue, alpha.
            uint8_t* p = &rgba[static_cast<size_t>(y * 64 + x) * 4];
            bool edge = x < 4 || y < 4 || x >= 60 || y >= 60;
            // Red depends on x, green on y and blue on whether both lie in the same half, so no
            // two quarters match: (230, 200, 60) and (40, 200, 220) for y < 32, (230, 90, 220) and
            // (40, 90, 60) below. A flip or a quarter turn therefore changes the picture.
            p[0] = edge ? 20 : (x < 32 ? 230 : 40);
            p[1] = edge ? 20 : (y < 32 ? 200 : 90);
            p[2] = edge ? 20 : (x < 32) == (y < 32) ? 60 : 220;
            p[3] = 255;
        }
    return Texture::createWithPixels(64, 64, std::move(rgba), "quarters");
}

// Each node covers another way of drawing: plain, rotated with scale and tint, mirrored with half
// opacity, nine-part stretching, text, clipping and a radial sweep.
Scene* buildScene(Texture* texture) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 50, 80, 255)));

    Sprite* plain = Sprite::createWithTexture(texture);
    plain->setPosition(80, 380);
    Sprite* turned = Sprite::createWithTexture(texture);
    turned->setPosition(200, 380);
    turned->setRotation(30);
    turned->setScale(1.5f);
    turned->setColor(Color3B(255, 160, 160));
    Sprite* flipped = Sprite::createWithTexture(texture);
    flipped->setPosition(320, 380);
    flipped->setFlipX(true);
    flipped->setOpacity(128);
    scene->addChild(plain);
    scene->addChild(turned);
    scene->addChild(flipped);

    // The inner rectangle leaves 8 pixels on each side (64 - 8 - 48 = 8), so the 4-pixel frame
    // lies wholly in the border parts.
    Scale9Sprite* panel =
        Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(texture), Rect(8, 8, 48, 48));
    panel->setPreferredSize(Size(300, 120));
    panel->setPosition(600, 360);
    scene->addChild(panel);

    LabelTTF* label = LabelTTF::create("Golden 123", "", 32);
    label->setPosition(200, 240);
    label->setColor(Color3B(255, 230, 120));
    scene->addChild(label);

    ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 100, 60));
    clip->setPosition(450, 150);
    // Three times 64 is 192 pixels, more than the 100 × 60 clip in both directions, so missing
    // clipping would show.
    Sprite* big = Sprite::createWithTexture(texture);
    big->setScale(3);
    big->setPosition(50, 30);
    clip->addChild(big);
    scene->addChild(clip);

    ProgressTimer* sweep = ProgressTimer::create(Sprite::createWithTexture(texture));
    sweep->setType(ProgressTimer::Type::Radial);
    // 62.5 % of a full turn is 225 degrees, which ends the sweep away from the horizontal and
    // vertical axes.
    sweep->setPercentage(62.5f);
    sweep->setPosition(680, 120);
    scene->addChild(sweep);
    return scene;
}

TEST(GoldenScreenshot, SmallSceneLooksAsChecked) {
    auto renderer = SdlRenderer::createOffscreen(800, 480);
    ASSERT_NE(renderer, nullptr);
    Director* director = Director::getInstance();
    director->setRenderer(renderer.get());
    RefPtr<Texture> texture(makeQuarters());
    director->runWithScene(buildScene(texture.get()));
    director->mainLoop(1.0f / 60);
    std::vector<uint8_t> shot = renderer->readPixels();
    // Update mode overwrites the picture and then goes on, so the comparison below also checks
    // that the saved file reads back like the shot.
    if (std::getenv("RUNNER_UPDATE_GOLDEN")) {
        ASSERT_TRUE(renderer->savePng(kGolden));
    }
    // The pixels are already copied into shot, so the director can let go of the renderer and be
    // destroyed while the renderer still exists.
    director->setRenderer(nullptr);
    Director::destroyInstance();

    Texture* golden = TextureCache::getInstance()->addImage(kGolden);
    ASSERT_NE(golden, nullptr) << "missing " << kGolden;
    // The loop below uses one index for both buffers, so their sizes must agree first.
    ASSERT_EQ(golden->getPixels().size(), shot.size());
    // Font hinting and rounding may move a few pixels; the picture as a whole must match.
    size_t differing = 0;
    // Steps over whole pixels and compares red, green and blue; alpha is ignored.
    for (size_t i = 0; i < shot.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(shot[i + c] - golden->getPixels()[i + c]));
        // The worst channel decides: 230 against 210 passes, 230 against 200 counts as different.
        if (worst > 24) ++differing;
    }
    // An 800 × 480 shot has 384000 pixels, and a 200th of that is 1920, so at most 1919 may
    // differ.
    EXPECT_LT(differing, shot.size() / 4 / 200) << differing << " pixels differ from " << kGolden;
    TextureCache::destroyInstance();
}

}  // namespace
