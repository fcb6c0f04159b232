/*
 * Builds two sets of scenery under one parallax node, the normal one and a hidden reward one, and
 * switches either on or off. The build order matters: bgList_ and viewList_ receive the normal
 * entries first and the reward entries after them, and the two visibility setters pick a set
 * purely by index range. wide_ decides both how many entries are built and where those ranges
 * split, so the two must be changed together.
 */
#include "game/RunScenery.h"

#include <cstdio>

#include "engine/sprites/ParallaxNode.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/GameScene.h"
#include "game/SceneryNode.h"

namespace {

// This places the parallax node among the layer's children; the next two order the children inside
// that node, where the strips draw over the backgrounds.
constexpr int kMapNodeZ = -6;
constexpr int kBackgroundZ = -2;
constexpr int kViewZ = -1;

// The format must hold exactly one int conversion; a result longer than 63 characters is cut off.
std::string withNumber(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

tern::Sprite* addBackground(tern::ParallaxNode* mapNode, const std::string& frame,
                            const tern::Point& offset) {
    tern::Sprite* sprite = tern::Sprite::createWithSpriteFrameName(frame);
    // An empty sprite takes the place of a missing frame, so the later entries of bgList_ keep the
    // indices the visibility setters use.
    if (!sprite) sprite = tern::Sprite::create();
    mapNode->addChild(sprite, kBackgroundZ, tern::Point(0, 1), offset);
    return sprite;
}

}  // namespace

bool RunScenery::build(tern::Node* layer, int sceneryType) {
    mapNode_ = tern::ParallaxNode::create();
    if (!mapNode_) return false;
    layer->addChild(mapNode_, kMapNodeZ);
    bgList_ = tern::Array::create();
    viewList_ = tern::Array::create();
    sceneryType_ = sceneryType;
    wide_ = sceneryType == GameScene::kGuideScenery;
    addBackgrounds();
    // The name is formatted in two stages: for scenery 2 this gives "view2-%d.png", and addViews
    // then fills in the strip number, as in "view2-1.png".
    std::string viewFrame = "view" + std::to_string(sceneryType) + "-%d.png";
    addViews(withNumber("maps/view%d.plist", sceneryType), withNumber("maps/view%d.pvr.ccz", sceneryType),
             viewFrame.c_str(), wide_ ? 4 : 2, wide_ ? 0 : 80, false);
    addViews("maps/reward-view.plist", "maps/reward-view.pvr.ccz", "reward1-%d.png", 4, 0, true);
    return true;
}

// Backgrounds are fixed on screen (parallax ratio 0).
void RunScenery::addBackgrounds() {
    std::string frame = withNumber("bg%d.png", sceneryType_);
    tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        withNumber("maps/bg%d.plist", sceneryType_));
    if (wide_) {
        bgList_->addObject(addBackground(mapNode_, frame, tern::Point(200, 240)));
        bgList_->addObject(addBackground(mapNode_, frame, tern::Point(600, 240)));
    } else {
        bgList_->addObject(addBackground(mapNode_, frame, tern::Point(400, 240)));
    }
    tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("maps/reward_bg.plist");
    tern::Sprite* reward = addBackground(mapNode_, "reward_bg.png", tern::Point(400, 240));
    reward->setVisible(false);
    bgList_->addObject(reward);
}

// Strips further away scroll slower; the first normal strip of scenery 1 and 2 sits 80 points up.
void RunScenery::addViews(const std::string& plist, const std::string& texture, const char* frameFormat,
                          int count, int firstStrip, bool hidden) {
    // There is one ratio per strip number, so count must not exceed 4. Strips 3 and 4 scroll at
    // the same speed.
    static const float ratios[] = {0.1f, 0.15f, 0.2f, 0.2f};
    for (int i = 1; i <= count; ++i) {
        SceneryNode* strip = SceneryNode::create(plist, texture, withNumber(frameFormat, i));
        if (!strip) continue;
        float y = i == 1 ? static_cast<float>(firstStrip) : 0;
        mapNode_->addChild(strip, kViewZ, tern::Point(ratios[i - 1], 1), tern::Point(0, y));
        if (hidden) strip->setSceneryVisable(false);
        viewList_->addObject(strip);
    }
}

void RunScenery::setListVisible(tern::Array* list, size_t from, size_t to, bool visible) {
    for (size_t i = from; i < to && i < list->count(); ++i) {
        tern::Ref* entry = list->objectAtIndex(i);
        // SceneryNode is tested first because it is a Node too and would otherwise take the second
        // branch; its own setter switches the batch instead of the strip node.
        if (auto* strip = dynamic_cast<SceneryNode*>(entry)) {
            strip->setSceneryVisable(visible);
        } else if (auto* node = dynamic_cast<tern::Node*>(entry)) {
            node->setVisible(visible);
        }
    }
}

void RunScenery::setNormalVisible(bool visible) {
    // The end index is exclusive: a wide scenery covers backgrounds 0 and 1 and strips 0 to 3, any
    // other background 0 and strips 0 and 1.
    setListVisible(bgList_.get(), 0, wide_ ? 2 : 1, visible);
    setListVisible(viewList_.get(), 0, wide_ ? 4 : 2, visible);
}

void RunScenery::setRewardVisible(bool visible) {
    // The reward ranges start where the normal ones end: background 2 and strips 4 to 7 when wide,
    // otherwise background 1 and strips 2 to 5.
    setListVisible(bgList_.get(), wide_ ? 2 : 1, wide_ ? 3 : 2, visible);
    setListVisible(viewList_.get(), wide_ ? 4 : 2, wide_ ? 8 : 6, visible);
}
