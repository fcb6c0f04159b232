/*
 * Builds a background and up to two stacked rows of icons inside a sprite batch node, then shows a
 * leading part of each row. The setters only store counts, spacing and offset; updateScaleBar
 * reads them together and applies position and visibility. Until its first run all icons stay
 * hidden.
 */
#include "ui/widgets/ZoScaleBar.h"

#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"

using namespace tern;

namespace {
constexpr size_t kOwnBatchCapacity = 29;
constexpr int kBackgroundZ = 0;
constexpr int kUseableZ = 1;  // under the active icons: an index below both counts shows the active one
constexpr int kActiveZ = 2;
}  // namespace

ZoScaleBar* ZoScaleBar::create(SpriteBatchNode* batchNode, const std::string& backgroundFrame,
                               const std::string& activeFrame, const std::string& useableFrame, int count) {
    return createObjectWith<ZoScaleBar>([&](ZoScaleBar& bar) {
        if (bar.init(batchNode, backgroundFrame, activeFrame, useableFrame, count)) return true;
        // A failed init may already have added the background and some icons to a batch node that
        // belongs to the caller, so they are removed before the bar is given up.
        bar.detachSprites();
        return false;
    });
}

ZoScaleBar* ZoScaleBar::create(const std::string& imageFile, const std::string& backgroundFrame,
                               const std::string& activeFrame, const std::string& useableFrame, int count) {
    return create(SpriteBatchNode::create(imageFile, kOwnBatchCapacity), backgroundFrame, activeFrame,
                  useableFrame, count);
}

bool ZoScaleBar::init(SpriteBatchNode* batchNode, const std::string& backgroundFrame,
                      const std::string& activeFrame, const std::string& useableFrame, int count) {
    if (!batchNode) return false;
    batchNode_ = batchNode;
    // A negative count is treated as zero, which leaves a bar with a background and no icons.
    totalCount_ = count > 0 ? count : 0;
    useableCount_ = totalCount_;
    activeCount_ = 0;
    activeItems_ = Array::create();
    useableItems_ = Array::create();
    hasUseableLayer_ = !useableFrame.empty();
    background_ = Sprite::createWithSpriteFrameName(backgroundFrame);
    if (!background_) return false;
    background_->setAnchorPoint(Point(0, 0));
    batchNode->addChild(background_, kBackgroundZ);
    if (!addIcons(activeFrame, kActiveZ, activeItems_.get())) return false;
    return !hasUseableLayer_ || addIcons(useableFrame, kUseableZ, useableItems_.get());
}

bool ZoScaleBar::addIcons(const std::string& frame, int z, Array* into) {
    for (int i = 0; i < totalCount_; ++i) {
        Sprite* icon = Sprite::createWithSpriteFrameName(frame);
        if (!icon) return false;
        icon->setVisible(false);
        icon->setAnchorPoint(Point(0, 0));
        batchNode_->addChild(icon, z);
        // Each icon is recorded right after it joins the batch node, so detachSprites can find
        // those added before a later one failed.
        into->addObject(icon);
    }
    return true;
}

void ZoScaleBar::detachSprites() {
    if (background_) background_->removeFromParent();
    for (Array* items : {activeItems_.get(), useableItems_.get()})
        if (items)
            for (Ref* item : *items) static_cast<Sprite*>(item)->removeFromParent();
}

Sprite* ZoScaleBar::getActiveItem(int index) const {
    // A negative index is caught before the cast, which would turn it into a huge unsigned value.
    return index < 0 ? nullptr : activeItems_->at<Sprite>(static_cast<size_t>(index));
}

Sprite* ZoScaleBar::getUseableItem(int index) const {
    return index < 0 ? nullptr : useableItems_->at<Sprite>(static_cast<size_t>(index));
}

void ZoScaleBar::setZoScaleBarPosition(const Point& position) {
    background_->setPosition(position);
}

void ZoScaleBar::updateScaleBar() {
    const Point base = background_->getPosition() + itemOffset_;
    for (int i = 0; i < totalCount_; ++i) {
        Sprite* active = getActiveItem(i);
        // With base x 10, icon width 20 and space 4, the step is 24 and the icons stand at x 10,
        // 34 and 58. The step comes from each icon's own width, so even spacing relies on equal
        // icons.
        const float step = active->getBoundingBox().size.width + space_;
        const Point position = base + Point(step * static_cast<float>(i), 0);
        active->setPosition(position);
        // With 5 icons, 2 active and 3 useable, indexes 0 and 1 show the active picture, 2 the
        // useable one, 3 and 4 nothing. Counts need no clamping here: one above the total shows
        // the whole row, a negative one shows none.
        active->setVisible(i < activeCount_);
        if (Sprite* useable = hasUseableLayer_ ? getUseableItem(i) : nullptr) {
            useable->setPosition(position);
            useable->setVisible(i < useableCount_);
        }
    }
}
