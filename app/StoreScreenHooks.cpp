/*
 * Builds callbacks that turn store events into calls on concrete screens; each does nothing when
 * its screen is absent.
 */
#include "app/StoreScreenHooks.h"

#include "engine/scene/Scene.h"
#include "ui/run/HudLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/PurchaseLayer.h"

StoreEventHandler::ScreenHooks storeScreenHooks() {
    StoreEventHandler::ScreenHooks hooks;
    hooks.confirmRevive = [](tern::Node* hud) {
        // A null or different node casts to null and is skipped.
        if (auto* runHud = dynamic_cast<HudLayer*>(hud)) runHud->menuOnReliveConfirm();
    };
    // Another scene may carry the hub's tag: only the hub itself is refreshed.
    hooks.notifyHubItemPurchased = [](tern::Scene* hub, const std::string& itemId) {
        if (auto* main = dynamic_cast<MainScene*>(hub)) main->itemPurchased(itemId);
    };
    hooks.closePurchaseDialog = [] {
        // Looked up at each call, so dialogs opened after installation are found.
        if (PurchaseLayer* dialog = PurchaseLayer::getCurPurchaseLayer()) dialog->onPurchaseOk("");
    };
    return hooks;
}
