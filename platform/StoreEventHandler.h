#pragma once
// The game's receiver of inventory events, registered by the application at start-up: diamonds spent
// count towards the week's fortune board, a revive good bought during a run confirms the revive, and a
// completed purchase is confirmed to the player and reported to analytics. The screens that react are
// reached through hooks the application installs, so this floor knows none of them.

#include <functional>
#include <string>
#include <vector>

#include "platform/InventoryEvents.h"
#include "platform/InventoryService.h"

namespace tern {
class Node;
class Scene;
}  // namespace tern

class StoreEventHandler : public InventoryEventReceiver {
public:
    static constexpr int kRunSceneTag = 1;
    static constexpr int kHudTag = 2;
    static constexpr int kHubSceneTag = 2;

    // The screens that react to purchases. Each is reached only when its condition holds, and an empty
    // hook is skipped:
    struct ScreenHooks {
        // the HUD of the running run scene (tag 1, its child tag 2) learns that the revive was bought;
        std::function<void(tern::Node* hud)> confirmRevive;
        // the running hub scene (tag 2) refreshes its balances and rows for the bought item;
        std::function<void(tern::Scene* hub, const std::string& itemId)> notifyHubItemPurchased;
        // the open purchase dialog, if any, closes.
        std::function<void()> closePurchaseDialog;
    };

    explicit StoreEventHandler(ScreenHooks hooks = {}) : hooks(std::move(hooks)) {}

    void onCurrencyBalanceChanged(const std::string& itemId, int balance, int amountAdded) override;
    void onGoodBalanceChanged(const std::string& itemId, int balance, int amountAdded) override;
    void onItemPurchased(const std::string& itemId) override;

    // Reports the purchase request to analytics, then buys. False when the inventory refused it (an
    // unknown item or short funds; buy buttons check the balance before they get here): nothing
    // changed, the refusal is logged and the caller closes what waits for the purchase. A screen that
    // prices the item itself passes its charge, and a box its decided draw, paid in the same transaction.
    static bool buyItem(const std::string& itemId, const ScreenCharge& charge = ScreenCharge(),
                        const std::vector<LedgerEntry>& ledgers = {});

private:
    ScreenHooks hooks;
};
