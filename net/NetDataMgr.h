#pragma once
// The ranking server's client: builds the four requests from the player profile, parses the replies
// and keeps the latest ranking data for the hub, the ranking screens and the settlement screen.
// Requests are asynchronous; each caller passes its own reply handler, which checks the reply with
// checkReply() and then hands it to the matching save or analyze operation. Main thread only.

#include <string>

#include "data/GameUtils.h"
#include "engine/base/Ref.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/Json.h"
#include "net/RankRecords.h"

class NetDataMgr : public tern::Ref {
public:
    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:7004";
    static constexpr const char* kConfigFile = "config/game.cfg";
    static constexpr const char* kBaseUrlKey = "ranking_server_url";
    // Ranking replies are a few kilobytes; anything far larger is refused unread.
    static constexpr size_t kMaxReplyBytes = 1u << 20;
    // Longest texts a reply may carry (bytes of UTF-8); the server's own bounds.
    static constexpr size_t kMaxTextBytes = 128;
    static constexpr size_t kMaxNickBytes = 64;

    // Created on first use and kept for the process.
    static NetDataMgr* getInstance();
    // Drops the instance so the next getInstance() starts empty (tests).
    static void destroyInstance();

    bool getHasSelfInfo() const { return HasSelfInfo; }
    bool getHasRealRank() const { return HasRealRank; }
    bool getHasSettleRank() const { return HasSettleRank; }

    // The server's base URL: the setting of the asset pack's configuration file, else the default.
    const std::string& getBaseUrl();
    void setBaseUrl(const std::string& url);

    // --- Requests, with the profile's values. ---
    template <typename T>
    using Handler = void (T::*)(tern::HttpClient*, tern::HttpResponse*);

    template <typename T>
    void queryRole(T* target, Handler<T> handler) {
        GameUtils::getDataFromServicer(getBaseUrl(), "queryrole", queryRoleQuery(), "", target, handler);
    }
    template <typename T>
    void updateRole(T* target, Handler<T> handler) {
        GameUtils::postDataToServicer(getBaseUrl(), "updaterole", updateRoleBody(), "", target, handler);
    }
    template <typename T>
    void postTmpSort(int score, T* target, Handler<T> handler) {
        GameUtils::postDataToServicer(getBaseUrl(), "tmpsort", tmpSortBody(score), "", target, handler);
    }
    template <typename T>
    void querySettleRank(T* target, Handler<T> handler) {
        GameUtils::getDataFromServicer(getBaseUrl(), "settle", settleQuery(), "", target, handler);
    }

    // The request texts themselves.
    std::string queryRoleQuery() const;
    std::string updateRoleBody() const;
    std::string tmpSortBody(int score) const;
    std::string settleQuery() const;

    // The nickname as it can be sent: the server refuses one over kMaxNickBytes of UTF-8, and a refused
    // update would lose every later score upload, so a longer nickname (an old profile's) goes out cut
    // after its last whole character within the bound. Malformed bytes become U+FFFD first, as the JSON
    // body would write them, so the cut is measured on what the server reads.
    static std::string sendableNick(const std::string& nick);

    // "name=value" with the value URL-encoded.
    static std::string getReqItem(const std::string& name, const std::string& value);
    static std::string getReqItem(const std::string& name, int value);
    // "\"name\":value", text values quoted and JSON-escaped.
    static std::string getJsonReqItem(const std::string& name, const std::string& value);
    static std::string getJsonReqItem(const std::string& name, int value);

    // The reply-handler contract: logs the request type, the tag and the code; a failed or oversized
    // reply also logs "response failed" and the error and gives false, as does a null reply (silently).
    static bool checkReply(tern::HttpResponse* reply);

    // --- Replies. A reply that is not a JSON object, or has a member of another type than the
    // protocol's (texts within their bounds, numbers, arrays of row objects), changes nothing. ---
    void saveSelfInfo(tern::HttpResponse* reply);
    void saveUpdateRole(tern::HttpResponse* reply);
    void saveSettleRankInfo(tern::HttpResponse* reply);
    // The first two rows of the reply's "rank", in reply order, as the caller's own copy.
    RankPair analyzeTmpSort(tern::HttpResponse* reply) const;

    static void parseBaseDataJson(_RankBaseData& row, const tern::Json& item);
    static void parseSelfArray(RankPair& pair, const tern::Json& array);
    static void parseTopArray(RankBoards& boards, const tern::Json& array);

    // --- Readers. ---
    const _RankRoleInfo& getSelfInfo() const { return selfInfo; }
    const _RankRealInfo& getRealRank() const { return realRank; }
    const _RankSettleInfo& getSettleRank() const { return settleRank; }
    const std::string& getAccount() const { return selfInfo.account; }
    const std::string& getNick() const { return selfInfo.nick; }
    int getSelfScore() const { return ownRow(selfInfo.rank, kRankNodeScore).value; }
    int getSelfFortune() const { return ownRow(selfInfo.rank, kRankNodeFortune).value; }
    int getSelfScoreRank() const { return ownRow(selfInfo.rank, kRankNodeScore).index; }
    int getSelfFortuneRank() const { return ownRow(selfInfo.rank, kRankNodeFortune).index; }
    int getSelfSettleScoreRank() const { return ownRow(settleRank.rank, kRankNodeScore).index; }
    int getSelfSettleFortuneRank() const { return ownRow(settleRank.rank, kRankNodeFortune).index; }
    // The 30 rows of the board, or null when no reply has filled it.
    const RankBoard* getRealScoreTop() const { return boardOf(realRank.top, kRankNodeScore); }
    const RankBoard* getRealFortuneTop() const { return boardOf(realRank.top, kRankNodeFortune); }
    const RankBoard* getSettleScoreTop() const { return boardOf(settleRank.top, kRankNodeScore); }
    const RankBoard* getSettleFortuneTop() const { return boardOf(settleRank.top, kRankNodeFortune); }

private:
    friend class tern::ObjectFactory;
    NetDataMgr() = default;

    // The reply body as a JSON object whose members have the protocol's types, or an invalid value
    // (with a log line).
    static tern::Json replyObject(tern::HttpResponse* reply);
    static const _RankBaseData& ownRow(const RankPair& pair, int node);
    static const RankBoard* boardOf(const RankBoards& boards, int node);
    std::string channelId() const;
    // The profile's account; until the hub has stored the one the server gave a new player (its reply
    // may come while a run is on), that one, so that the player's later requests do not ask the server
    // for yet another account and split the week's figures between them.
    const std::string& accountToSend() const;

    bool HasSelfInfo = false;
    bool HasRealRank = false;
    bool HasSettleRank = false;
    _RankRoleInfo selfInfo;
    _RankRealInfo realRank;
    _RankSettleInfo settleRank;
    std::string baseUrl_;
};
