/*
 * Turns a roll into an item id by adding up table weights.
 */
#include "ui/screens/RandomItemDraw.h"

#include "data/ParamManager.h"
#include "data/ToolsUtil.h"

int RandomItemDraw::pick(bool senior, int roll) {
    const _RandomItem* table = senior ? g_randomSeniorItemInfo : g_randomItemInfo;
    const int count = senior ? kRandomSeniorItemCount : kRandomItemCount;
    const int firstId = senior ? kRandomSeniorFirstId : 0;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        total += table[i].weight;
        // An entry gets as many rolls as its weight: weights 10 and 5 would take rolls 1-10 and
        // 11-15.
        if (total >= roll) return firstId + i;
    }
    return 0;
}

int RandomItemDraw::draw(bool senior) {
    return pick(senior, ToolsUtil::getRandomInt(kRollMin, kRollMax));
}
