/*
 * Sets the badge up in two stages: init places it hidden with its background, and the first
 * showItem that finds an item adds the picture and the name, which later calls only refill. Both
 * showItem and hideItem stop the node's running actions first, so the latest call decides whether
 * the badge shows.
 */
#include "ui/screens/RandomItemBadge.h"

#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "ui/widgets/DialogParts.h"

bool RandomItemBadge::init() {
    setPosition(604, 25);
    setVisible(false);
    if (tern::Sprite* background = DialogParts::addPicture(this, "random_item_bg.png", tern::Point(0, 0), 0))
        background->setTag(kBackgroundTag);
    return true;
}

void RandomItemBadge::showItem(int randomId) {
    const _RandomItem* item = ParamManager::getRandomItemInfo(randomId);
    if (!item) return;
    if (!picture_) {
        picture_ = tern::Sprite::create();
        picture_->setPosition(-60, 0);
        addChild(picture_, 4, kPictureTag);
        name_ = tern::LabelTTF::create("", "Marker Felt", 14);
        name_->setColor(tern::Color3B(0, 0, 0));
        addChild(name_, 4, kNameTag);
    }
    picture_->setDisplayFrameWithName(item->icon);
    name_->setString(ResMgr::getInstance()->getString(item->desc));
    stopAllActions();
    runAction(tern::Sequence::create(tern::DelayTime::create(kShowDelay), tern::Show::create()));
}

void RandomItemBadge::hideItem() {
    // A hide within the 0.4 seconds of the delay must also drop the waiting Show, or the badge
    // would come back by itself.
    stopAllActions();
    setVisible(false);
}

void RandomItemBadge::describe(tern::NodeDescription& description) const {
    tern::Node::describe(description);
    description.kind = "RandomItemBadge";
}
