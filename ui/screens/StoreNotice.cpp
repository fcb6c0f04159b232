#include "ui/screens/StoreNotice.h"

#include "data/ResMgr.h"
#include "engine/text/LabelTTF.h"
#include "platform/InventoryService.h"
#include "ui/widgets/DialogParts.h"

namespace {

// On the top bar between the settings button and the balances, clear of both and of the tabs.
const tern::Point kCentre(269, 449);
const int kStoreNoticeTag = 9300;

}  // namespace

StoreNotice* StoreNotice::createIfNeeded() {
    if (InventoryService::getInstance()->canStore()) return nullptr;
    return tern::createObject<StoreNotice>();
}

bool StoreNotice::init() {
    if (!tern::Node::init()) return false;
    setTag(kStoreNoticeTag);
    tern::LabelTTF* text =
        tern::LabelTTF::create(ResMgr::getInstance()->getString("store_cannot_save"), "Marker Felt", 16);
    text->setColor(tern::Color3B(150, 20, 0));
    text->setPosition(kCentre);
    const tern::Size size = text->getContentSize();
    DialogParts::addPanel(this, "draw_round_2.png", tern::Size(size.width + 28, 34), kCentre, 0);
    addChild(text, 1);
    return true;
}
