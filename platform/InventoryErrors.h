#pragma once
// The three ways a purchase can fail. They are the only exceptions of the game: the purchase callers catch
// them and carry on.

#include <stdexcept>
#include <string>

// Thrown by InventoryService::buy for an item id the catalogue does not know.
class VirtualItemNotFoundException : public std::runtime_error {
public:
    explicit VirtualItemNotFoundException(const std::string& itemId);
    const std::string& getItemId() const { return itemId_; }

private:
    std::string itemId_;
};

// Thrown by InventoryService::buy when the paying currency's balance is below the price.
class InsufficientFundsException : public std::runtime_error {
public:
    explicit InsufficientFundsException(const std::string& itemId);
    const std::string& getItemId() const { return itemId_; }

private:
    std::string itemId_;
};

// Thrown by InventoryService::buy when the inventory cannot store the purchase (closed, read-only,
// damaged, or a failed write); what() names the failure. Nothing changes then.
class StoreFailureException : public std::runtime_error {
public:
    StoreFailureException(const std::string& itemId, const std::string& failure);
    const std::string& getItemId() const { return itemId_; }

private:
    std::string itemId_;
};
