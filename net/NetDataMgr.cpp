/*
 * Builds the texts sent to the ranking server from the player's profile, and checks and stores
 * what it answers. Query strings and JSON bodies are put together from small item helpers; sending
 * them is left to the caller. A reply's body is checked as a whole by replyObject before the save
 * methods copy any of it, so a malformed reply leaves the stored ranks as they were. Rows are then
 * filed by board id into a fixed number of slots, which ownRow and boardOf search by the same id.
 */
#include "net/NetDataMgr.h"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/UserDataManager.h"
#include "engine/base/Log.h"
#include "engine/text/Utf8.h"
#include "platform/PlatformBridge.h"
#include "platform/StoreConfig.h"

namespace {

// Holds the shared instance; after destroyInstance the next getInstance builds a new one, without
// the ranks and base URL of the old.
tern::RefPtr<NetDataMgr> s_pNetDataMgr;

constexpr int kGameId = 1;
constexpr int kVersion = 1;

// A base URL the client can append paths to: http or https, without the trailing slash.
bool normaliseBaseUrl(std::string& url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    const bool http = url.rfind("http://", 0) == 0 && url.size() > 7;
    const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
    // A query, a fragment or white space inside the base would corrupt every path appended to it.
    return (http || https) && url.find_first_of(" ?#\r\n\t") == std::string::npos;
}

UserDataManager* profile() {
    return UserDataManager::sharedUserDataManager();
}

// Bytes that are not UTF-8 become U+FFFD, so the body is valid JSON whatever the nickname holds.
std::string jsonQuoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

NetDataMgr* NetDataMgr::getInstance() {
    // Nothing to read yet: the ranking server's address is looked up on first use.
    if (!s_pNetDataMgr) s_pNetDataMgr = tern::createObjectWith<NetDataMgr>([](NetDataMgr&) { return true; });
    return s_pNetDataMgr.get();
}

void NetDataMgr::destroyInstance() {
    s_pNetDataMgr = nullptr;
}

// An address set earlier, such as one from the command line, wins over the config file. The file
// is read on the first call without one; setBaseUrl then stores a result, so later calls return at
// once.
const std::string& NetDataMgr::getBaseUrl() {
    if (!baseUrl_.empty()) return baseUrl_;
    StoreConfig config;
    std::string url;
    if (config.load(kConfigFile)) url = config.get(kBaseUrlKey);
    if (url.empty()) {
        tern::log(tern::LogLevel::Warning, "ranking: no %s in %s, using %s", kBaseUrlKey, kConfigFile,
                  kDefaultBaseUrl);
        url = kDefaultBaseUrl;
    }
    setBaseUrl(url);
    return baseUrl_;
}

// A refused URL does not keep the previous address: the default replaces it.
void NetDataMgr::setBaseUrl(const std::string& url) {
    std::string normalised = url;
    if (normaliseBaseUrl(normalised)) {
        baseUrl_ = normalised;
        return;
    }
    tern::log(tern::LogLevel::Warning, "ranking: the server URL \"%s\" is not an http(s) URL, using %s",
              url.c_str(), kDefaultBaseUrl);
    baseUrl_ = kDefaultBaseUrl;
}

// --- Request texts ---

std::string NetDataMgr::getReqItem(const std::string& name, const std::string& value) {
    // Percent-encodes the value byte by byte, so "a b" becomes "a%20b" and a two-byte UTF-8
    // character becomes two escapes. The name is written as given and must need no escaping.
    static const char kHex[] = "0123456789ABCDEF";
    std::string item = name + "=";
    // The byte must be unsigned: a negative char would give a negative index into the hex digits.
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            item += static_cast<char>(c);
        } else {
            item += '%';
            item += kHex[c >> 4];
            item += kHex[c & 0xF];
        }
    }
    return item;
}

std::string NetDataMgr::getReqItem(const std::string& name, int value) {
    return name + "=" + std::to_string(value);
}

std::string NetDataMgr::getJsonReqItem(const std::string& name, const std::string& value) {
    return jsonQuoted(name) + ":" + jsonQuoted(value);
}

// Numbers go out bare and texts quoted, so the overload chosen decides the JSON type: 3 gives
// "level":3, not "level":"3".
std::string NetDataMgr::getJsonReqItem(const std::string& name, int value) {
    return jsonQuoted(name) + ":" + std::to_string(value);
}

// Cuts the nickname to the byte limit at a character boundary. Bad bytes are replaced here, before
// the cut, because each grows from one byte to three; leaving that to jsonQuoted could push the
// text over the limit again.
std::string NetDataMgr::sendableNick(const std::string& nick) {
    static const std::string kReplacement = "\xEF\xBF\xBD";
    std::string sendable;
    for (size_t pos = 0; pos < nick.size();) {
        const size_t length = tern::utf8::sequenceLength(nick, pos);
        const std::string character = length ? nick.substr(pos, length) : kReplacement;
        // With two bytes left, a three-byte character ends the text instead of being split.
        if (sendable.size() + character.size() > kMaxNickBytes) break;
        sendable += character;
        // A bad byte has length 0, so step over it by one or the loop would not end.
        pos += length ? length : 1;
    }
    return sendable;
}

// Until the profile has an account, the one saveUpdateRole took from the server's reply is used.
// Both may be empty, and the request then carries an empty account.
const std::string& NetDataMgr::accountToSend() const {
    const std::string& stored = profile()->getAccount();
    return stored.empty() ? selfInfo.account : stored;
}

std::string NetDataMgr::channelId() const {
    // The bridge hands over a C string that must be released with free, which the pointer does on
    // return, after the text was copied.
    std::unique_ptr<char, decltype(&std::free)> text(PlatformBridge::getChannelId(), &std::free);
    return text ? text.get() : "";
}

std::string NetDataMgr::queryRoleQuery() const {
    return getReqItem("gameid", kGameId) + "&" + getReqItem("version", kVersion) + "&" +
           getReqItem("account", accountToSend());
}

std::string NetDataMgr::settleQuery() const {
    return queryRoleQuery();
}

// Reports the weekly score and weekly consumption, with the level of the role now selected.
std::string NetDataMgr::updateRoleBody() const {
    UserDataManager* user = profile();
    const int role = user->getRoleId();
    return "{" + getJsonReqItem("gameid", kGameId) + "," + getJsonReqItem("chnlid", channelId()) + "," +
           getJsonReqItem("version", kVersion) + "," + getJsonReqItem("account", accountToSend()) + "," +
           getJsonReqItem("nick", sendableNick(user->getNick())) + "," + getJsonReqItem("roleid", role) +
           "," + getJsonReqItem("level", user->getRoleLvByRoleId(role)) + "," +
           getJsonReqItem("run", user->getWeeklyScore()) + "," +
           getJsonReqItem("diamond", user->getWeeklyConsume()) + "}";
}

// Unlike updateRoleBody, "run" is the score passed in, not the stored weekly one, and neither
// nickname nor consumption is sent.
std::string NetDataMgr::tmpSortBody(int score) const {
    UserDataManager* user = profile();
    const int role = user->getRoleId();
    return "{" + getJsonReqItem("gameid", kGameId) + "," + getJsonReqItem("chnlid", channelId()) + "," +
           getJsonReqItem("version", kVersion) + "," + getJsonReqItem("account", accountToSend()) + "," +
           getJsonReqItem("roleid", role) + "," + getJsonReqItem("level", user->getRoleLvByRoleId(role)) +
           "," + getJsonReqItem("run", score) + "}";
}

// --- Replies ---

namespace {

// The reason a server gave for refusing a request (a 400 or a 429 of the ranking server carries
// {"error": "..."}), cut to one short printable line for the log; empty when it gave none.
std::string serverReason(const tern::HttpResponse& reply) {
    constexpr size_t kMaxReasonBytes = 160;
    const std::string& data = reply.getResponseData();
    // A reply over 640 bytes is not parsed for a reason at all.
    if (data.empty() || data.size() > kMaxReasonBytes * 4) return std::string();
    tern::Json body = tern::Json::parse(data);
    const tern::Json error = body["error"];
    if (!error.isString()) return std::string();
    std::string reason = error.asString().substr(0, kMaxReasonBytes);
    // Line breaks and other control characters become spaces, so the server's text stays on one
    // log line.
    for (char& c : reason)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return reason;
}

}  // namespace

// A refusal (a 400 for a value the server does not believe, a 429 for a client over its limits) is a
// failed request like no connection at all: the screens show their no-connection state, and the log
// says what the server answered and why.
bool NetDataMgr::checkReply(tern::HttpResponse* reply) {
    // Passes a reply only if the request succeeded and its body is within the limit; a body of
    // exactly kMaxReplyBytes passes. The body's content is left to replyObject.
    if (!reply) return false;
    tern::HttpRequest* request = reply->getHttpRequest();
    tern::log("request type %d", request ? static_cast<int>(request->getRequestType()) : -1);
    if (request && !request->getTag().empty()) tern::log("%s ------>oked", request->getTag().c_str());
    tern::log("response code: %d", static_cast<int>(reply->getResponseCode()));
    std::string error;
    if (!reply->isSucceed()) {
        error = reply->getErrorBuffer();
        const std::string reason = serverReason(*reply);
        if (!reason.empty()) error += " (" + reason + ")";
    } else if (reply->getResponseData().size() > kMaxReplyBytes)
        error = "reply of " + std::to_string(reply->getResponseData().size()) + " bytes is too large";
    else
        return true;
    tern::log(tern::LogLevel::Warning, "response failed");
    tern::log(tern::LogLevel::Warning, "error buffer: %s", error.c_str());
    return false;
}

namespace {

// A text member within its bound; absent is allowed (it reads as the empty text).
bool isText(const tern::Json& member, size_t maxBytes) {
    return !member.isValid() || (member.isString() && member.asString().size() <= maxBytes);
}

// A number member that reads as an int (servers may send numbers as text); absent is allowed.
bool isInt(const tern::Json& member) {
    // Reading with two different defaults exposes text that is no number: "12" gives 12 both
    // times, while "abc" gives 0 and then 1.
    return !member.isValid() ||
           ((member.isNumber() || member.isString()) && member.asInt(0) == member.asInt(1));
}

// Names the first member of a row that has another type than the protocol's; empty when none has.
std::string wrongRowMember(const tern::Json& row) {
    for (const char* key : {"node", "index", "roleid", "level", "value", "award"})
        if (!isInt(row[key])) return key;
    if (!isText(row["account"], NetDataMgr::kMaxTextBytes)) return "account";
    if (!isText(row["nick"], NetDataMgr::kMaxNickBytes)) return "nick";
    if (!isText(row["date"], NetDataMgr::kMaxTextBytes)) return "date";
    return "";
}

// Names the first member of a reply that has another type than the protocol's, as a path such as
// "rank_2[3].nick"; empty when every member is sound. Values are never named: they hold account ids.
std::string wrongMember(const tern::Json& body) {
    if (!isText(body["account"], NetDataMgr::kMaxTextBytes)) return "account";
    if (!isText(body["nick"], NetDataMgr::kMaxNickBytes)) return "nick";
    if (!isText(body["date"], NetDataMgr::kMaxTextBytes)) return "date";
    for (const char* key : {"rank", "rank_2"}) {
        const tern::Json rows = body[key];
        // A missing board list is allowed, but one of another type rejects the reply.
        if (!rows.isValid()) continue;
        if (!rows.isArray()) return key;
        for (size_t i = 0; i < rows.size(); ++i) {
            const tern::Json row = rows[i];
            std::string path = std::string(key) + "[" + std::to_string(i) + "]";
            if (!row.isObject()) return path;
            const std::string member = wrongRowMember(row);
            if (!member.empty()) return path + "." + member;
        }
    }
    return "";
}

}  // namespace

// Returns an invalid Json for a null, oversized, non-object or wrongly typed reply, and the save
// methods test for just that. One bad row rejects the whole reply, so no board is half updated.
tern::Json NetDataMgr::replyObject(tern::HttpResponse* reply) {
    if (!reply || reply->getResponseData().size() > kMaxReplyBytes) return tern::Json();
    tern::Json body = tern::Json::parse(reply->getResponseData());
    if (!body.isObject()) {
        tern::log(tern::LogLevel::Warning, "ranking: the reply is not a JSON object");
        return tern::Json();
    }
    const std::string wrong = wrongMember(body);
    if (wrong.empty()) return body;
    tern::log(tern::LogLevel::Warning,
              "ranking: the reply's \"%s\" is not of the protocol's type; reply ignored", wrong.c_str());
    return tern::Json();
}

// In this reply both lists hold the player's own rows; in the two methods below "rank_2" holds the
// top rows.
void NetDataMgr::saveSelfInfo(tern::HttpResponse* reply) {
    const tern::Json body = replyObject(reply);
    if (!body.isValid()) return;
    HasSelfInfo = true;
    parseSelfArray(selfInfo.rank, body["rank"]);
    parseSelfArray(selfInfo.rank2, body["rank_2"]);
}

void NetDataMgr::saveUpdateRole(tern::HttpResponse* reply) {
    const tern::Json body = replyObject(reply);
    if (!body.isValid()) return;
    HasSelfInfo = true;
    HasRealRank = true;
    // An absent account or nickname keeps the stored one instead of clearing it.
    if (body.has("account")) selfInfo.account = body["account"].asString();
    if (body.has("nick")) selfInfo.nick = body["nick"].asString();
    parseSelfArray(selfInfo.rank, body["rank"]);
    parseTopArray(realRank.top, body["rank_2"]);
}

void NetDataMgr::saveSettleRankInfo(tern::HttpResponse* reply) {
    const tern::Json body = replyObject(reply);
    if (!body.isValid()) return;
    HasSettleRank = true;
    if (body.has("date")) settleRank.date = body["date"].asString();
    parseSelfArray(settleRank.rank, body["rank"]);
    parseTopArray(settleRank.top, body["rank_2"]);
}

// Hands the rows back without touching the stored ranks. They are placed by their position in the
// reply, not by board id, and a rejected reply gives default rows.
RankPair NetDataMgr::analyzeTmpSort(tern::HttpResponse* reply) const {
    RankPair rows;
    const tern::Json rank = replyObject(reply)["rank"];
    for (size_t i = 0; i < rows.size() && i < rank.size(); ++i)
        if (rank[i].isObject()) parseBaseDataJson(rows[i], rank[i]);
    return rows;
}

// Every field is assigned, so a member missing from the new row does not keep its value from an
// earlier reply.
void NetDataMgr::parseBaseDataJson(_RankBaseData& row, const tern::Json& item) {
    row.node = item["node"].asInt();
    row.index = item["index"].asInt();
    row.roleid = item["roleid"].asInt();
    row.level = item["level"].asInt();
    row.value = item["value"].asInt();
    row.award = item["award"].asInt();
    row.account = item["account"].asString();
    row.nick = item["nick"].asString();
    row.date = item["date"].asString();
}

namespace {

// The slot already holding the board id, else the first free one (which then takes the id); null
// when both are taken by other boards.
template <typename Slots, typename NodeOf>
auto* slotFor(Slots& slots, int node, NodeOf nodeOf) {
    // Look for the id in every slot before claiming a free one, so that a board keeps its slot
    // from reply to reply. Id 0 marks a free slot: with slots 3 and 0, id 3 finds the first, id 7
    // claims the second, and id 9 then gets null.
    for (auto& slot : slots)
        if (nodeOf(slot) == node) return &slot;
    for (auto& slot : slots)
        if (nodeOf(slot) == 0) {
            nodeOf(slot) = node;
            return &slot;
        }
    // The cast gives this return the same pointer type as the others, which the deduced return
    // type requires.
    return static_cast<decltype(&slots[0])>(nullptr);
}

}  // namespace

// Updates rows in place; a board the reply does not mention keeps its earlier row.
void NetDataMgr::parseSelfArray(RankPair& pair, const tern::Json& array) {
    for (size_t i = 0; i < pair.size() && i < array.size(); ++i) {
        const tern::Json item = array[i];
        if (!item.isObject()) continue;
        _RankBaseData* row =
            slotFor(pair, item["node"].asInt(), [](_RankBaseData& r) -> int& { return r.node; });
        if (row) parseBaseDataJson(*row, item);
    }
}

void NetDataMgr::parseTopArray(RankBoards& boards, const tern::Json& array) {
    for (size_t i = 0; i < array.size(); ++i) {
        const tern::Json item = array[i];
        const int index = item["index"].asInt();
        // Ranks count from 1 and the array from 0, so index 3 lands in element 2. Testing the
        // range before slotFor also keeps a bad row from claiming a slot.
        if (!item.isObject() || index < 1 || index > kRankTopCount) continue;
        // A board's id is kept in its first row. Claiming a slot writes it there at once, so rows
        // may arrive in any order, even with rank 1 last or absent.
        RankBoard* board =
            slotFor(boards, item["node"].asInt(), [](RankBoard& b) -> int& { return b[0].node; });
        if (board) parseBaseDataJson((*board)[index - 1], item);
    }
}

const _RankBaseData& NetDataMgr::ownRow(const RankPair& pair, int node) {
    // A shared empty row, so the returned reference is valid even when the board is unknown.
    static const _RankBaseData kNone;
    for (const _RankBaseData& row : pair)
        if (row.node == node) return row;
    return kNone;
}

// Null when no reply has filled this board. The pointer leads into the caller's boards, so a later
// reply changes what it shows, and places the server did not send hold default rows.
const RankBoard* NetDataMgr::boardOf(const RankBoards& boards, int node) {
    for (const RankBoard& board : boards)
        if (board[0].node == node) return &board;
    return nullptr;
}
