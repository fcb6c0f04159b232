/*
 * Repeats one frame side by side in a sprite batch and recycles the copies as they scroll off.
 * init fixes the number of copies from the frame's width, and update moves a copy that has left
 * the screen by the length of the whole row. The copies vector keeps its creation order while
 * their positions rotate.
 */
#include "game/SceneryNode.h"

#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrameCache.h"

using namespace tern;

SceneryNode* SceneryNode::create(const std::string& plist, const std::string& texture,
                                 const std::string& frame) {
    return createObject<SceneryNode>(plist, texture, frame);
}

bool SceneryNode::init(const std::string& plist, const std::string& texture, const std::string& frameName) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(plist);
    batch = SpriteBatchNode::create(texture, SpriteBatchNode::kDefaultCapacity);
    SpriteFrame* frame = cache->hasSpriteFrame(frameName) ? cache->spriteFrameByName(frameName) : nullptr;
    // A width of zero or less is refused because the copy count below divides by it.
    if (!batch || !frame || frame->getOriginalSize().width <= 0) {
        log(LogLevel::Error, "scenery: the strip %s of %s cannot be built", frameName.c_str(), plist.c_str());
        return false;
    }
    addChild(batch, 0);
    copyWidth = frame->getOriginalSize().width;
    // The fraction is dropped: a 300 point frame gives 1100 / 300 + 1 = 4.67, so 4 copies. Their
    // 1200 points still cover the 800 point screen when the first copy is almost wholly off it.
    copyCount = static_cast<int>((copyWidth + kScreenWidth) / copyWidth + 1);
    for (int i = 0; i < copyCount; ++i) {
        Sprite* copy = Sprite::createWithSpriteFrame(frame);
        copy->setAnchorPoint(Point(0, 0));
        copy->setPosition(i * copyWidth, 0);
        batch->addChild(copy);
        copies.push_back(copy);
    }
    scheduleUpdate();
    return true;
}

void SceneryNode::update(float) {
    for (Sprite* copy : copies) {
        float screenX = batch->convertToWorldSpace(copy->getPosition()).x;
        // The test uses the screen position, so it follows the scrolling of the parents. With 4
        // copies of 300 points, the copy at 0 moves to 1200, right behind the one at 900.
        if (screenX + copyWidth < 0) {
            // At most one copy wraps per frame; the strip scrolls far less than a copy's width in one.
            copy->setPositionX(copy->getPositionX() + copyCount * copyWidth);
            return;
        }
    }
}

void SceneryNode::setSceneryVisable(bool visible) {
    batch->setVisible(visible);
}

void SceneryNode::setSceneryOpacity(uint8_t opacity) {
    for (Sprite* copy : copies) copy->setOpacity(opacity);
}
