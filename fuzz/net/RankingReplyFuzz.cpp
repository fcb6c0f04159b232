// Ranking replies as the HTTP client hands them to a screen's reply handler: the first line names the
// request ("queryrole", "updaterole", "tmpsort" or "settle"), the rest is the reply body. The handler
// checks the reply and gives it to the ranking client's matching operation, then reads what it stored.
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/Json.h"
#include "fuzz/support/FuzzTarget.h"
#include "net/NetDataMgr.h"

namespace {

void check(bool promise, const std::string& what) {
    if (!promise) fuzz::fail("RankingReply", what);
}

// Reads a member of each row, so that the rows themselves are touched and not merely returned.
void readRows(const RankPair& rows) {
    for (const _RankBaseData& row : rows) (void)row.nick.size();
}

// A null board is accepted and counts as nothing to read.
void readBoard(const RankBoard* board) {
    if (board)
        for (const _RankBaseData& row : *board) (void)row.nick.size();
}

// Everything the hub and the ranking screens read after a reply.
void readEverything(NetDataMgr& net) {
    readRows(net.getSelfInfo().rank);
    readRows(net.getSelfInfo().rank2);
    readRows(net.getSettleRank().rank);
    net.getSelfScore();
    net.getSelfFortuneRank();
    net.getSelfSettleScoreRank();
    for (const RankBoard* board :
         {net.getRealScoreTop(), net.getRealFortuneTop(), net.getSettleScoreTop(), net.getSettleFortuneTop()})
        readBoard(board);
}

// Carries the request name from deliver to onReply, which picks the ranking operation by it.
class ReplyHandler : public tern::Ref {
public:
    static ReplyHandler* create(std::string request) {
        ReplyHandler* handler = tern::createObject<ReplyHandler>();
        handler->request_ = std::move(request);
        return handler;
    }
    bool init() { return true; }

    void onReply(tern::HttpClient*, tern::HttpResponse* reply) {
        // A reply that fails this check reaches none of the operations below.
        if (!NetDataMgr::checkReply(reply)) return;
        NetDataMgr& net = *NetDataMgr::getInstance();
        if (request_ == "queryrole") net.saveSelfInfo(reply);
        if (request_ == "updaterole") net.saveUpdateRole(reply);
        if (request_ == "settle") net.saveSettleRankInfo(reply);
        // These rows come back as a result, not through one of the getters readEverything calls,
        // so they are read on the spot.
        if (request_ == "tmpsort") readRows(net.analyzeTmpSort(reply));
    }

private:
    std::string request_;
};

void deliver(const std::string& requestName, const std::string& body) {
    tern::HttpRequest* request = tern::HttpRequest::create();
    const bool post = requestName == "updaterole" || requestName == "tmpsort";
    request->setRequestType(post ? tern::HttpRequest::Type::Post : tern::HttpRequest::Type::Get);
    request->setUrl(std::string(NetDataMgr::kDefaultBaseUrl) + "/" + requestName);
    request->setResponseCallback(ReplyHandler::create(requestName), &ReplyHandler::onReply);
    // The RefPtr holds the reply until the delivery below has returned.
    tern::RefPtr<tern::HttpResponse> reply(tern::createObject<tern::HttpResponse>(request));
    reply->setSucceed(true);
    // Success and status 200 are fixed, so only the request name and the body differ from one
    // input to the next.
    reply->setResponseCode(200);
    reply->setResponseData(body);
    // onReply does not use its client parameter, so null can take the client's place.
    request->deliver(nullptr, reply.get());
}

}  // namespace

FUZZ_TARGET(RankingReply) {
    // An input of settle, a newline and {} gives the name settle and the body {}. Later newlines
    // stay in the body, and an input without a newline delivers nothing.
    const size_t newline = input.find('\n');
    if (newline == std::string::npos) return;
    const std::string requestName = input.substr(0, newline);
    if (requestName != "queryrole" && requestName != "updaterole" && requestName != "tmpsort" &&
        requestName != "settle")
        return;
    const std::string body = input.substr(newline + 1);

    // Must come before the delivery: with the old instance gone, ranking data found afterwards can
    // come only from this reply and not from an earlier input.
    NetDataMgr::destroyInstance();
    deliver(requestName, body);
    NetDataMgr& net = *NetDataMgr::getInstance();
    // A body such as [1] parses but is no object, so all three flags must still be false. An
    // object may set them or not; that is not checked here.
    if (!tern::Json::parse(body).isObject())
        check(!net.getHasSelfInfo() && !net.getHasRealRank() && !net.getHasSettleRank(),
              "a reply that is not a JSON object changed the ranking data");
    readEverything(net);
    NetDataMgr::destroyInstance();
    tern::AutoreleasePool::shared().drain();
}
