/*
 * Places the fixed pictures of the HUD's top row on the node it is given and keeps a pointer to
 * the distance bar alone, which starts hidden. build has to run before the bar can be shown or
 * filled; while distProg_ is null the other two methods do nothing.
 */
#include "ui/run/HudInfoBar.h"

#include <cstdio>

#include "engine/sprites/Sprite.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/ZoHealthBar.h"

namespace {

std::string numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

}  // namespace

void HudInfoBar::build(tern::Node* hud, int heroId) {
    using DialogParts::addPicture;
    const tern::Point corner(0, 0);
    addPicture(hud, "head_tq.png", tern::Point(4, 376), 1, corner);
    addPicture(hud, numbered("role_head_%d.png", heroId), tern::Point(57, 425), 1);
    addPicture(hud, "main_value_bg.png", tern::Point(250, 431), 1, corner);
    addPicture(hud, "text_score.png", tern::Point(400, 450), 1);
    addPicture(hud, "main_value_bg.png", tern::Point(431, 431), 1, corner);
    addPicture(hud, "text_meter.png", tern::Point(581, 450), 1);
    tern::Sprite* fill = tern::Sprite::createWithSpriteFrameName("dist_progress.png");
    // Without the fill picture the build ends here: the pictures above stay and distProg_ remains
    // null.
    if (!fill) return;
    distProg_ = ZoHealthBar::nodeWithSprite(
        tern::Sprite::createWithSpriteFrameName("dist_bg.png"), fill, 0,
        tern::Sprite::createWithSpriteFrameName(numbered("role_mark_%d.png", heroId)),
        tern::Sprite::createWithSpriteFrameName("icon_boss.png"));
    if (!distProg_) return;
    distProg_->setAnchorPoint(corner);
    distProg_->setPosition(258, 26);
    distProg_->setMarkOffset(tern::Point(0, 22));
    distProg_->setVisible(false);
    hud->addChild(distProg_, 1);
}

void HudInfoBar::showDistProg(bool visible) {
    if (!distProg_) return;
    distProg_->setVisible(visible);
    // The fill returns to 0 on hiding as well as on showing, so a new cycle starts empty.
    distProg_->setPercent(0);
}

void HudInfoBar::setDistProgPercent(int percent) {
    if (distProg_) distProg_->setPercent(percent);
}
