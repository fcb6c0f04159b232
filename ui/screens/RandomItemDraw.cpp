/*
 * Turns a roll into an item id and carries a bought box's draw through the ledger. decidedBy
 * encodes the draw, stored decodes it, useUp marks it used, and restoreInto copies a held draw
 * into the profile.
 */
#include "ui/screens/RandomItemDraw.h"

#include "data/ParamManager.h"
#include "data/ToolsUtil.h"
#include "data/UserDataManager.h"
#include "engine/base/Log.h"

int RandomItemDraw::pick(bool senior, int roll) {
    const _RandomItem* table = senior ? g_randomSeniorItemInfo : g_randomItemInfo;
    const int count = senior ? kRandomSeniorItemCount : kRandomItemCount;
    const int firstId = senior ? kRandomSeniorFirstId : 0;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        total += table[i].weight;
        // If a table began with weights 10 and 20, a roll of 10 would give its first id and 11 to
        // 30 its second.
        if (total >= roll) return firstId + i;
    }
    return 0;
}

int RandomItemDraw::draw(bool senior) {
    return pick(senior, ToolsUtil::getRandomInt(kRollMin, kRollMax));
}

namespace {

constexpr int kDrawOffset = 2;  // ledger value of a held draw: the id + 2 (so none, -1, is 1)

}  // namespace

std::vector<LedgerEntry> RandomItemDraw::decidedBy(const std::string& itemId) {
    if (!isBox(itemId)) return {};
    return {{kDrawLedger, draw(itemId == kDiamondBox) + kDrawOffset}};
}

int RandomItemDraw::stored() {
    const int value = InventoryService::getInstance()->getItemBalance(kDrawLedger);
    // A balance of 2 gives id 0 and 102 gives id 100, while 0 and 1 both give -1.
    return value >= kDrawOffset ? value - kDrawOffset : -1;
}

void RandomItemDraw::useUp() {
    if (InventoryService::getInstance()->getItemBalance(kDrawLedger) == 0) return;
    OnceChange used;
    used.guard = kDrawLedger;
    used.stamp = kDrawOffset - 1;
    InventoryService::getInstance()->applyOnce(used);
}

void RandomItemDraw::restoreInto(UserDataManager& profile) {
    const int held = stored();
    // A profile that already has the held id is not saved again.
    if (held < 0 || profile.getRandomId() == held) return;
    tern::log(tern::LogLevel::Warning, "random draw %d was paid but not in the profile; restored", held);
    profile.setRandomId(held);
    profile.saveUserData();
}
