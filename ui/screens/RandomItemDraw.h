#pragma once
// The draw of the random item a bought random tool gives the next run: a roll of 1 to 100 walks the
// table's weights in id order and takes the first id whose running total reaches the roll. The gold box
// draws from the normal table (ids 0 to 9), the diamond box from the senior table (ids 100 to 111).
//
// A box's draw is made before it is paid and stored in the inventory's ledger with the payment, in one
// transaction, so a box is never paid while its draw is lost: the ledger holds the draw + 2 while the
// next run has it, 1 once a run has used it up, and nothing before the first box bought this way.

#include <string>
#include <vector>

#include "platform/InventoryService.h"

class UserDataManager;

class RandomItemDraw {
public:
    static constexpr int kRollMin = 1;
    static constexpr int kRollMax = 100;
    // The id a roll gives. The normal weights sum to 97: a roll beyond every total gives id 0.
    static int pick(bool senior, int roll);
    // A roll from the game's random generator, picked.
    static int draw(bool senior);

    static constexpr const char* kGoldBox = "itemid_good_random_tool";
    static constexpr const char* kDiamondBox = "itemid_good_random_tool_2";
    static constexpr const char* kDrawLedger = "ledger_random_draw";
    static bool isBox(const std::string& itemId) { return itemId == kGoldBox || itemId == kDiamondBox; }
    // What buying `itemId` decides with its payment: a box's draw; nothing for any other good.
    static std::vector<LedgerEntry> decidedBy(const std::string& itemId);
    // The draw the last box bought stored, while no run has used it; -1 otherwise.
    static int stored();
    // A run takes the draw: the ledger forgets it (before the profile does, so a kill in between keeps
    // the draw for the next run rather than giving it back after it was used).
    static void useUp();
    // A draw paid for whose profile save a kill cut short is given back to the profile, also over an
    // earlier draw the profile still holds: the last box paid is the one the next run has.
    static void restoreInto(UserDataManager& profile);
};
