/*
 * Asks the server where a run's score would rank and passes the place from the reply to the revive
 * offer that is open by then.
 */
#include "ui/screens/TmpRankReply.h"

#include "net/NetDataMgr.h"
#include "ui/screens/PurchaseLayer.h"

void TmpRankReply::request(int score) {
    NetDataMgr::getInstance()->postTmpSort(score, create(), &TmpRankReply::onPostTmpSortCallback);
}

void TmpRankReply::onPostTmpSortCallback(tern::HttpClient*, tern::HttpResponse* reply) {
    if (!NetDataMgr::checkReply(reply)) return;
    PurchaseLayer* offer = PurchaseLayer::getCurPurchaseLayer();
    // The offer may have closed or given way to another purchase while the request was under way.
    if (!offer || !PurchaseLayer::isReviveGood(offer->getGoodItemId())) return;
    // The score board's row holds the place; the fortune board's row rides along.
    const RankPair rows = NetDataMgr::getInstance()->analyzeTmpSort(reply);
    const _RankBaseData& place = rows[1].node == kRankNodeScore ? rows[1] : rows[0];
    offer->showRank(place.index);
}
