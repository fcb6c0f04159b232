/*
 * Stacks a clipped fill between a background at z 0 and the marker and end cap at z 2. A new
 * percentage goes to the clip for the fill and moves the marker along the bar's width, which is
 * measured once at init. The end cap does not move with the percentage.
 */
#include "ui/widgets/ZoHealthBar.h"

#include "engine/sprites/Sprite.h"
#include "ui/widgets/ZoClipSprite.h"

using namespace tern;

ZoHealthBar* ZoHealthBar::nodeWithSprite(Sprite* background, Sprite* fill, int percent, Sprite* mark,
                                         Sprite* end) {
    return createObject<ZoHealthBar>(background, fill, percent, mark, end);
}

bool ZoHealthBar::init(Sprite* background, Sprite* fill, int percent, Sprite* mark, Sprite* end) {
    if (!fill) return false;
    barWidth_ = 0;
    markOffset_ = Point();
    percent_ = percent;
    if (background) {
        background->setAnchorPoint(Point(0, 0));
        background->setPosition(Point(0, 0));
        addChild(background, 0);
    }
    clip_ = ZoClipSprite::nodeWithSprite(fill, false);
    clip_->setPercent(percent);
    clip_->setAnchorPoint(Point(0, 0));
    clip_->setPosition(Point(0, 0));
    addChild(clip_, 1);
    barWidth_ = fill->getBoundingBox().size.width;
    mark_ = mark;
    if (mark_) addChild(mark_, 2);
    end_ = end;
    if (end_) {
        end_->setPosition(barWidth_, 0);
        addChild(end_, 2);
    }
    setPercent(percent);
    return true;
}

void ZoHealthBar::setPercent(int percent) {
    clip_->setPercent(percent);
    percent_ = percent;
    // Comes after percent_ is stored, since the marker's position is computed from it.
    setMarkOffset(markOffset_);
}

void ZoHealthBar::setMarkOffset(const Point& offset) {
    if (!mark_) return;
    markOffset_ = offset;
    // At 40 percent of a bar 200 wide, an offset of (3, 5) puts the marker at (83, 5).
    mark_->setPosition(static_cast<float>(percent_) * barWidth_ / 100 + offset.x, offset.y);
}

void ZoHealthBar::setEndOffset(const Point& offset) {
    // Measured from the bar's end each time, so repeated calls do not add up.
    if (end_) end_->setPosition(Point(barWidth_, 0) + offset);
}

void ZoHealthBar::describe(NodeDescription& description) const {
    description.kind = "ZoHealthBar";
    description.extra["percent"] = static_cast<double>(percent_);
}
