// The texts of the four ranking requests: parameter order, URL encoding and JSON escaping.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/UserDataManager.h"
#include "net/NetDataMgr.h"

namespace {

// Checks the request texts without sending anything. Both objects are shared singletons, so SetUp
// sets each profile field that goes into a request, and the tests change only the one they are
// about.
class NetRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        user_->setAccount("acc");
        user_->setNick("nick");
        user_->setRoleId(2);
        user_->setWeeklyScore(3456);
        user_->setWeeklyConsume(12);
    }
    UserDataManager* user_ = UserDataManager::sharedUserDataManager();
    NetDataMgr* net_ = NetDataMgr::getInstance();
};

// Letters, digits and - _ . ~ stay as they are. Any other byte becomes a percent sign and two
// upper-case hex digits, so a space is %20 and not a plus, and the two bytes of \xC3\xA9 are
// encoded one by one as %C3%A9.
TEST_F(NetRequestTest, QueryItemsAreUrlEncoded) {
    const struct {
        std::string value;
        std::string item;
    } cases[] = {
        {"", "a="},
        {"AZaz09-_.~", "a=AZaz09-_.~"},
        {"a b&c=d", "a=a%20b%26c%3Dd"},
        {"?#/+%", "a=%3F%23%2F%2B%25"},
        {"\xC3\xA9", "a=%C3%A9"},
    };
    for (const auto& c : cases) EXPECT_EQ(NetDataMgr::getReqItem("a", c.value), c.item);
    EXPECT_EQ(NetDataMgr::getReqItem("gameid", -7), "gameid=-7");
}

TEST_F(NetRequestTest, QueriesListTheirParametersInOrder) {
    user_->setAccount("x y");
    EXPECT_EQ(net_->queryRoleQuery(), "gameid=1&version=1&account=x%20y");
    EXPECT_EQ(net_->settleQuery(), "gameid=1&version=1&account=x%20y");
}

TEST_F(NetRequestTest, BodiesListTheirMembersInOrder) {
    // Taken from the profile, because SetUp sets no level for the role and so cannot promise a
    // fixed number.
    const std::string level = std::to_string(user_->getRoleLvByRoleId(2));
    // Compared as text, because order is part of what is checked: nlohmann::json sorts object keys
    // by default, so a parsed body would no longer show it.
    EXPECT_EQ(net_->updateRoleBody(),
              "{\"gameid\":1,\"chnlid\":\"\",\"version\":1,\"account\":\"acc\",\"nick\":\"nick\","
              "\"roleid\":2,\"level\":" +
                  level + ",\"run\":3456,\"diamond\":12}");
    EXPECT_EQ(net_->tmpSortBody(789),
              "{\"gameid\":1,\"chnlid\":\"\",\"version\":1,\"account\":\"acc\",\"roleid\":2,"
              "\"level\":" +
                  level + ",\"run\":789}");
}

TEST_F(NetRequestTest, AnyNicknameGivesValidJson) {
    const struct {
        std::string nick;
        // Equal to nick where that is valid UTF-8. The stray byte \xFF comes back as U+FFFD, which
        // takes three bytes.
        std::string parsed;  // what the server reads back
    } cases[] = {
        {"say \"hi\"", "say \"hi\""},
        {"back\\slash", "back\\slash"},
        {"line\nbreak\ttab\x01", "line\nbreak\ttab\x01"},
        {"\xE5\xB0\x8F\xE8\x99\x8E \xF0\x9F\x8F\x83", "\xE5\xB0\x8F\xE8\x99\x8E \xF0\x9F\x8F\x83"},
        {"bad\xFF", "bad\xEF\xBF\xBD"},  // not UTF-8: replaced, never an invalid body
        {"\",\"run\":999999,\"x\":\"", "\",\"run\":999999,\"x\":\""},
    };
    for (const auto& c : cases) {
        user_->setNick(c.nick);
        // With exceptions turned off, a body that does not parse gives a discarded value, which
        // the is_object check below reports as a failure of this case.
        const nlohmann::json body = nlohmann::json::parse(net_->updateRoleBody(), nullptr, false);
        ASSERT_TRUE(body.is_object()) << c.nick;
        EXPECT_EQ(body["nick"], c.parsed);
        EXPECT_EQ(body["run"], 3456) << "the nickname must not be able to change other members";
        // The body has nine members. The last nickname in the table contains quotes and a "run"
        // member of its own; unescaped, it would add members or replace the score.
        EXPECT_EQ(body.size(), 9u);
    }
}

// The server refuses a nickname over 64 bytes, and with it the score upload; whatever the profile holds,
// the body carries at most 64 bytes of well-formed UTF-8, cut between characters.
TEST_F(NetRequestTest, LongNicknamesAreCutAtACharacterWithinTheServersBound) {
    const std::string han = "\xE5\xB0\x8F";         // 3 bytes
    const std::string runner = "\xF0\x9F\x8F\x83";  // 4 bytes
    auto times = [](const std::string& text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    };
    // The limit counts bytes after repair, not characters. 21 three-byte characters and one "a"
    // make 63 + 1 = 64 and fit; "abc" with 16 four-byte ones makes 67, so one is dropped and 63
    // remain. 62 letters and a stray \xFF are 63 bytes as stored, but the replacement character
    // would bring them to 65, so it is left out.
    const struct {
        std::string nick;
        std::string sent;
    } cases[] = {
        {"", ""},
        {"runner", "runner"},
        {std::string(64, 'a'), std::string(64, 'a')},
        {std::string(65, 'a'), std::string(64, 'a')},
        {std::string(300, 'a'), std::string(64, 'a')},
        {times(han, 21) + "a", times(han, 21) + "a"},  // exactly 64 bytes
        {times(han, 22), times(han, 21)},              // 66 bytes: the 22nd character would straddle
        {"abc" + times(runner, 16), "abc" + times(runner, 15)},
        {times(runner, 16), times(runner, 16)},
        {times(runner, 16) + "x", times(runner, 16)},
        {std::string(62, 'a') + "\xFF", std::string(62, 'a')},  // its U+FFFD would not fit
        {"bad\xFF", "bad\xEF\xBF\xBD"},
        {std::string(63, 'a') + "\xC3\xA9", std::string(63, 'a')},
    };
    for (const auto& c : cases) {
        user_->setNick(c.nick);
        const nlohmann::json body = nlohmann::json::parse(net_->updateRoleBody(), nullptr, false);
        // A cut through the middle of a character could not pass unnoticed: the nick below is
        // compared byte for byte with the expected text.
        ASSERT_TRUE(body.is_object()) << c.nick;
        EXPECT_EQ(body["nick"], c.sent) << c.nick;
        EXPECT_EQ(user_->getNick(), c.nick) << "the profile keeps the nickname as the player set it";
    }
}

// An http or https address is kept and loses its trailing slash. Another scheme, a missing host, a
// space or an empty setting gives the default address.
TEST_F(NetRequestTest, BaseUrlIsCheckedAndTrimmed) {
    const struct {
        std::string setting;
        std::string url;
    } cases[] = {
        {"http://rank.example:7004/", "http://rank.example:7004"},
        {"https://rank.example/api", "https://rank.example/api"},
        {"ftp://rank.example", NetDataMgr::kDefaultBaseUrl},
        {"http://", NetDataMgr::kDefaultBaseUrl},
        {"http://a b", NetDataMgr::kDefaultBaseUrl},
        {"", NetDataMgr::kDefaultBaseUrl},
    };
    for (const auto& c : cases) {
        // All settings go to the same instance, so a refused one must bring back the default and
        // not keep the previous address: the ftp case comes right after an accepted https one.
        net_->setBaseUrl(c.setting);
        EXPECT_EQ(net_->getBaseUrl(), c.url) << c.setting;
    }
}

}  // namespace
