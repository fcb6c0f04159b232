/*
 * Reacts to store events and starts purchases, keeping no state of its own. Balance changes update
 * the weekly spending in the profile or confirm a revive, a completed purchase refreshes whichever
 * of the hub and the purchase dialog is present, and buyItem turns the two expected refusals into
 * false.
 */
#include "platform/StoreEventHandler.h"

#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "platform/AnalyticsBridge.h"
#include "platform/InventoryService.h"
#include "platform/PlatformBridge.h"
#include "ui/run/HudLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/PurchaseLayer.h"
#include "ui/screens/RandomItemDraw.h"

namespace {

const char* const kReviveGood = "itemid_good_revive_1";

// Null when no scene is running or the running one has another tag, so callers must check.
tern::Scene* runningSceneWithTag(int tag) {
    tern::Scene* scene = tern::Director::getInstance()->getRunningScene();
    return scene && scene->getTag() == tag ? scene : nullptr;
}

}  // namespace

void StoreEventHandler::onCurrencyBalanceChanged(const std::string& itemId, int, int amountAdded) {
    // Stored with the purchase: the fortune board reads it, and a launch puts it right from the purchase
    // record if a kill comes first.
    if (itemId == kItemIdDiamond && amountAdded < 0) {
        // The amount is negative when spending, so a change of -30 adds 30 to the week's total.
        UserDataManager* profile = UserDataManager::sharedUserDataManager();
        profile->addWeeklyConsume(-amountAdded);
        profile->saveUserData();
    }
}

void StoreEventHandler::onGoodBalanceChanged(const std::string& itemId, int, int amountAdded) {
    // Only gaining a revive counts; using one up also changes the balance, but with a negative
    // amount.
    if (itemId != kReviveGood || amountAdded <= 0) return;
    tern::Scene* run = runningSceneWithTag(kRunSceneTag);
    tern::Node* hud = run ? run->getChildByTag(kHudTag) : nullptr;
    if (hud) confirmRevive(hud);
}

void StoreEventHandler::onItemPurchased(const std::string& itemId) {
    PlatformBridge::showToast(ResMgr::getInstance()->getString("buy_success_tips"));
    AnalyticsBridge::addCustomEvent("purchase_ok_by_gold", itemId);
    if (tern::Scene* hub = runningSceneWithTag(kHubSceneTag)) notifyHubItemPurchased(hub, itemId);
    closePurchaseDialog();
}

bool StoreEventHandler::buyItem(const std::string& itemId, const ScreenCharge& charge) {
    // Sent before the attempt, so refused purchases are counted under this event too.
    AnalyticsBridge::addCustomEvent("buy_good", itemId);
    try {
        InventoryService::getInstance()->buy(itemId, charge, RandomItemDraw::decidedBy(itemId));
        // Only these two refusals become false; any other exception reaches the caller.
        return true;
    } catch (const VirtualItemNotFoundException& e) {
        tern::log(tern::LogLevel::Warning, "store: %s", e.what());
    } catch (const InsufficientFundsException& e) {
        tern::log(tern::LogLevel::Warning, "store: %s", e.what());
    }
    return false;
}

void StoreEventHandler::confirmRevive(tern::Node* hud) {
    // A node that carries the HUD's tag but is not a HudLayer is ignored.
    if (auto* runHud = dynamic_cast<HudLayer*>(hud)) runHud->menuOnReliveConfirm();
}

// Another scene may carry the hub's tag: only the hub itself is refreshed.
void StoreEventHandler::notifyHubItemPurchased(tern::Scene* hub, const std::string& itemId) {
    if (auto* main = dynamic_cast<MainScene*>(hub)) main->itemPurchased(itemId);
}

void StoreEventHandler::closePurchaseDialog() {
    if (PurchaseLayer* dialog = PurchaseLayer::getCurPurchaseLayer()) dialog->onPurchaseOk("");
}
