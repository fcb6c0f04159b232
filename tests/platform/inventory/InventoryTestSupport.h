#pragma once
// A fresh inventory in a temporary directory, reading the shipped catalogue and store settings.

#include <gtest/gtest.h>

#include <string>

#include "platform/InventoryService.h"
#include "tests/support/TempDir.h"

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes and reopens the service on the same file, as a new launch would.
    bool reopen();
    std::string dbPath() const { return dir_.file("inventory.db"); }
    static std::string storeSecret();
    InventoryService* inventory() { return InventoryService::getInstance(); }

    testsupport::TempDir dir_;
};
