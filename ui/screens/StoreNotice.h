#pragma once
// The hub's word to the player when the inventory cannot store anything (its folder cannot be written,
// or its file failed the check at launch): the balances shown are real, but purchases and rewards
// would not be kept. One plain line on a panel of its own.

#include "engine/scene/Node.h"

class StoreNotice : public tern::Node {
public:
    // The notice, or null when the inventory stores purchases and nothing needs saying.
    static StoreNotice* createIfNeeded();
    bool init() override;
};
