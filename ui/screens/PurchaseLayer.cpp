/*
 * Carries out a purchase, either at once without a window or after the player confirms it in one
 * of two offers. init chooses the way by item id, and both ways end in buyNow, which hands the
 * item and its charge to the store. A completed purchase comes back through onPurchaseOk, possibly
 * while buyNow is still running, so close() may run only once and buyNow holds a reference to the
 * dialog. Turning down a revive, or having it refused, must also be reported to the run's HUD. The
 * wait cursor's visibility doubles as the flag for a purchase in progress.
 */
#include "ui/screens/PurchaseLayer.h"

#include <cstdio>

#include "data/GameUtils.h"
#include "data/ResMgr.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "platform/InventoryService.h"
#include "platform/StoreEventHandler.h"
#include "ui/run/DialogParts.h"
#include "ui/run/HudLayer.h"
#include "ui/widgets/ZoButton.h"

namespace {

// Short, but enough for create to return to its caller before the purchase starts.
constexpr float kDirectBuyDelay = 0.01f;
constexpr float kDeclineDelay = 0.1f;
// Must equal the tag that the run's scene carries; otherwise runningHud finds no run.
constexpr int kRunSceneTag = 1;

// The HUD of the running run scene, when a run is on stage.
HudLayer* runningHud() {
    tern::Scene* scene = tern::Director::getInstance()->getRunningScene();
    if (!scene || scene->getTag() != kRunSceneTag) return nullptr;
    // Null when the scene has no child with that tag or the child is of another type, so callers
    // test the result.
    return dynamic_cast<HudLayer*>(scene->getChildByTag(HudLayer::kHudTag));
}

}  // namespace

// Covers three ids, while init opens the revive offer only for kReviveGood, the first of them.
bool PurchaseLayer::isReviveGood(const std::string& itemId) {
    return itemId == "itemid_good_revive_1" || itemId == "itemid_good_revive_2" ||
           itemId == "itemid_good_revive_3";
}

PurchaseLayer* PurchaseLayer::create(ZoCallback handler, const std::string& itemId, const std::string& text,
                                     const ScreenCharge& charge) {
    return tern::createObject<PurchaseLayer>(std::move(handler), itemId, text, charge);
}

bool PurchaseLayer::init(ZoCallback handler, const std::string& itemId, const std::string& text,
                         const ScreenCharge& screenCharge) {
    if (!ZoDialog::init(std::move(handler), false)) return false;
    // Stored before the offers are built, because addButtons looks up the price by goodItemId.
    goodItemId = itemId;
    secondText = text;
    charge = screenCharge;
    // Every other item is bought without a window: no label, buttons or cursor are created, so
    // those pointers stay null and the methods that use them check for it.
    if (itemId != kGoldPack && itemId != kReviveGood) {
        runAction(tern::Sequence::create(tern::DelayTime::create(kDirectBuyDelay),
                                         tern::CallFunc::create(this, &PurchaseLayer::buyNow)));
        return true;
    }
    // Black at 122 of 255, about 48 percent, drawn at -2 to lie behind the panels at -1.
    addChild(tern::LayerColor::create(tern::Color4B(0, 0, 0, 122)), -2);
    if (itemId == kGoldPack) {
        buildGoldLack();
    } else {
        buildReviveOffer();
    }
    waitCursor = tern::Sprite::create("ui/waitcursor.png");
    if (waitCursor) {
        waitCursor->setPosition(400, 190);
        // Hidden until the player buys, since isPurchasing reads this visibility. It turns once
        // every 5 s from the start, seen or not.
        waitCursor->setVisible(false);
        waitCursor->runAction(tern::RepeatForever::create(tern::RotateBy::create(5.0f, 360)));
        addChild(waitCursor, 2);
    }
    setKeypadEnabled(true);
    return true;
}

void PurchaseLayer::buildGoldLack() {
    DialogParts::addPanel(this, "draw_bg_2.png", tern::Size(335, 210), tern::Point(400, 216), -1);
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(335, 47), tern::Point(400, 344), -1);
    DialogParts::addPicture(this, "text_gold_lack.png", tern::Point(400, 340), -1);
    itemText = tern::LabelTTF::create(ResMgr::getInstance()->getString("itemid_currency_gold_pack_5_desc"),
                                      "Marker Felt", 20, tern::Size(310, 130), tern::TextHAlignment::Center,
                                      tern::TextVAlignment::Center);
    itemText->setColor(tern::Color3B(0, 0, 0));
    itemText->setPosition(400, 280);
    addChild(itemText, 0);
    addButtons(252, "text_buy.png");
}

void PurchaseLayer::buildReviveOffer() {
    DialogParts::addPanel(this, "draw_bg_2.png", tern::Size(335, 222), tern::Point(400, 222), -1);
    DialogParts::addPicture(this, "title_ribbon.png", tern::Point(400, 328), -1);
    DialogParts::addPicture(this, "text_full_revive.png", tern::Point(400, 336), -1);
    DialogParts::addPicture(this, "text_cur_list.png", tern::Point(370, 252), 0);
    // A waiting text that showRank replaces once the rank is known.
    itemText = tern::LabelTTF::create(ResMgr::getInstance()->getString("revive_get_rank"), "Marker Felt", 20);
    itemText->setColor(tern::Color3B(150, 70, 0));
    itemText->setPosition(450, 252);
    addChild(itemText, 0);
    DialogParts::addPicture(this, "text_end_info.png", tern::Point(400, 208), 0);
    addButtons(251, "text_revive.png");
}

void PurchaseLayer::addButtons(float backX, const std::string& buyCaption) {
    backButton = GameUtils::createNormalBtn(
        "draw_btn_3.png", [this](tern::Ref*) { menuCancelCallback(); }, true, tern::Size(130, 48),
        "text_back.png");
    if (backButton) {
        backButton->setPosition(backX, 132);
        addChild(backButton, 1);
    }
    // The price shown is the inventory's price for the item; the dialog's own `charge` is not
    // added to it.
    int price = static_cast<int>(InventoryService::getInstance()->getItemPrice(goodItemId));
    buyButton = GameUtils::createBuyBtn(
        "draw_btn_1.png", [this](tern::Ref*) { menuBuyCallback(); }, true, tern::Size(130, 48),
        "icon_diamond.png", price, buyCaption);
    if (buyButton) {
        buyButton->setPosition(420, 132);
        addChild(buyButton, 1);
    }
}

bool PurchaseLayer::isPurchasing() const {
    // False for a direct purchase, which has no cursor.
    return waitCursor && waitCursor->isVisible();
}

void PurchaseLayer::menuBuyCallback() {
    // With both buttons hidden, the player can neither buy a second time nor go back while the
    // store works.
    if (buyButton) buyButton->setVisible(false);
    if (backButton) backButton->setVisible(false);
    if (waitCursor) waitCursor->setVisible(true);
    buyNow();
}

// A completed purchase closes the dialog through onPurchaseOk while buyItem runs; a refused one is
// closed here, and a refused revive is a declined one, so that the run still reaches its end.
void PurchaseLayer::buyNow() {
    // onPurchaseOk can remove the dialog from its parent during buyItem; without this reference
    // the check of `closed` below could read a destroyed object.
    tern::RefPtr<PurchaseLayer> keep(this);
    // On success the dialog is left to onPurchaseOk. If `closed` is already set, the purchase was
    // reported during the call and must not be treated as refused.
    if (StoreEventHandler::buyItem(goodItemId, charge) || closed) return;
    tern::log(tern::LogLevel::Warning, "purchase of %s refused; the dialog closes", goodItemId.c_str());
    if (goodItemId == kReviveGood) {
        if (HudLayer* hud = runningHud()) hud->menuOnReliveCancel();
    }
    close();
}

void PurchaseLayer::menuCancelCallback() {
    // Outside a run, or for another item, nobody waits for an answer, so the dialog simply closes.
    if (goodItemId != kReviveGood || !runningHud()) {
        close();
        return;
    }
    // The buttons go at once, so the player can't tap buy during the 0.1 s before the refusal
    // takes effect.
    if (backButton) backButton->setVisible(false);
    if (buyButton) buyButton->setVisible(false);
    runAction(tern::Sequence::create(tern::DelayTime::create(kDeclineDelay),
                                     tern::CallFunc::create(this, &PurchaseLayer::declineRevive)));
}

void PurchaseLayer::declineRevive() {
    tern::RefPtr<PurchaseLayer> keep(this);
    // The HUD is looked up again rather than kept from menuCancelCallback, because the running
    // scene may have changed during the delay.
    if (HudLayer* hud = runningHud()) hud->menuOnReliveCancel();
    close();
}

void PurchaseLayer::onPurchaseOk(const std::string&) {
    // The text passed in is not used. If the dialog has closed already, close() does nothing.
    close();
}

void PurchaseLayer::showRank(int rank) {
    if (!itemText) return;
    char text[16];
    // Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
    // terminator.
    std::snprintf(text, sizeof(text), "%d", rank);
    itemText->setString(text);
    // Deep orange: the dialog's ground is light, and a yellow rank would hardly show on it.
    itemText->setColor(tern::Color3B(190, 40, 0));
}

void PurchaseLayer::keyBackClicked() {
    // The back key is ignored while a purchase runs, just as the hidden back button is; otherwise
    // it acts like that button, including the declined revive.
    if (isPurchasing() || closed) return;
    menuCancelCallback();
}

void PurchaseLayer::close() {
    if (closed) return;
    // Set first, so that a call coming back in during the removal returns at once.
    closed = true;
    // Gives up the place as current dialog before removal, so that getCurPurchaseLayer no longer
    // returns one that is going away.
    stopBeingCurrent();
    setKeypadEnabled(false);
    getRemoved();
}

void PurchaseLayer::describe(tern::NodeDescription& description) const {
    ZoDialog::describe(description);
    description.kind = "PurchaseLayer";
    description.extra["item"] = goodItemId;
    description.extra["purchasing"] = isPurchasing();
    // A direct purchase has no label, so its description carries no "text" entry.
    if (itemText) description.extra["text"] = itemText->getString();
}
