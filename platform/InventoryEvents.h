#pragma once
// Inventory events and the dispatcher that hands them to the registered receivers.

#include <cstddef>
#include <string>
#include <vector>

// Receives the inventory's events. Every handler has an empty default so a receiver overrides only
// what it cares about.
class InventoryEventReceiver {
public:
    virtual ~InventoryEventReceiver() = default;
    // A currency's balance changed; `amountAdded` is negative when it was spent.
    virtual void onCurrencyBalanceChanged(const std::string& itemId, int balance, int amountAdded);
    // A good's (or a hero's) balance changed.
    virtual void onGoodBalanceChanged(const std::string& itemId, int balance, int amountAdded);
    // A purchase completed: the price was paid and the item given.
    virtual void onItemPurchased(const std::string& itemId);
};

// Hands events to the registered receivers in registration order. Events are delivered on the calling
// thread, which is the engine's main thread (the only thread game code runs on), after the change is
// committed. Receivers may add or remove receivers while an event is delivered; a receiver removed
// during delivery gets nothing more. The dispatcher does not own its receivers.
class InventoryEventDispatcher {
public:
    void addEventHandler(InventoryEventReceiver* receiver);
    void removeEventHandler(InventoryEventReceiver* receiver);
    bool hasEventHandler(InventoryEventReceiver* receiver) const;
    size_t getEventHandlerCount() const { return receivers_.size(); }

    void currencyBalanceChanged(const std::string& itemId, int balance, int amountAdded);
    void goodBalanceChanged(const std::string& itemId, int balance, int amountAdded);
    void itemPurchased(const std::string& itemId);

private:
    template <typename Fn>
    void deliver(Fn&& fn);

    std::vector<InventoryEventReceiver*> receivers_;
};
