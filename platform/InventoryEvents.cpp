/*
 * Runs each event through deliver(), which calls the matching receiver method on the registered
 * objects one after another. The list holds bare pointers, so a receiver must be removed before it
 * is destroyed, or the next event would call into freed memory.
 */
#include "platform/InventoryEvents.h"

#include <algorithm>

void InventoryEventReceiver::onCurrencyBalanceChanged(const std::string&, int, int) {}
void InventoryEventReceiver::onGoodBalanceChanged(const std::string&, int, int) {}
void InventoryEventReceiver::onItemPurchased(const std::string&) {}

void InventoryEventDispatcher::addEventHandler(InventoryEventReceiver* receiver) {
    // Adding twice has no further effect, so a single removal is enough.
    if (receiver && !hasEventHandler(receiver)) receivers_.push_back(receiver);
}

void InventoryEventDispatcher::removeEventHandler(InventoryEventReceiver* receiver) {
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver), receivers_.end());
}

bool InventoryEventDispatcher::hasEventHandler(InventoryEventReceiver* receiver) const {
    return std::find(receivers_.begin(), receivers_.end(), receiver) != receivers_.end();
}

// Delivers to a snapshot of the receivers, skipping any that an earlier receiver removed meanwhile.
template <typename Fn>
void InventoryEventDispatcher::deliver(Fn&& fn) {
    // A handler may change receivers_, which would invalidate a loop over it. A receiver added
    // meanwhile first hears the next event.
    const std::vector<InventoryEventReceiver*> snapshot = receivers_;
    for (InventoryEventReceiver* receiver : snapshot) {
        // Checked against the live list before the pointer is used.
        if (hasEventHandler(receiver)) fn(*receiver);
    }
}

void InventoryEventDispatcher::currencyBalanceChanged(const std::string& itemId, int balance,
                                                      int amountAdded) {
    deliver([&](InventoryEventReceiver& r) { r.onCurrencyBalanceChanged(itemId, balance, amountAdded); });
}

void InventoryEventDispatcher::goodBalanceChanged(const std::string& itemId, int balance, int amountAdded) {
    deliver([&](InventoryEventReceiver& r) { r.onGoodBalanceChanged(itemId, balance, amountAdded); });
}

void InventoryEventDispatcher::itemPurchased(const std::string& itemId) {
    deliver([&](InventoryEventReceiver& r) { r.onItemPurchased(itemId); });
}
