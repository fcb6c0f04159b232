// The runner's --give and --profile-set: what each accepts, the message that stops the runner on
// anything else, and that the stored profile and inventory take the values before the game reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/UserDataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "hosts/runner/HostOptions.h"
#include "platform/InventoryService.h"
#include "tests/support/TempDir.h"

namespace {

// Rows of command-line words go through HostOptions::parse by way of the parse helper, each on a
// fresh HostOptions, and the verdict is compared along with a fragment of the error text. The last
// test applies parsed options to a profile and an inventory through DevelopmentOptions, then reads
// them back from UserDataManager and InventoryService. Those stores are shared by the whole
// process, so its fixture sets the writable path to a temporary folder first and destroys the
// inventory and UserDefault instances afterwards.
struct OptionCase {
    std::vector<std::string> args;
    bool accepted;
    const char* message;  // a part of the error when refused
};

// Parsing takes an argv as main receives it, so a program name goes in front and is counted in
// argc. The words are complete before any pointer to them is taken, because growing the vector
// afterwards could leave argv dangling.
bool parse(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    std::vector<std::string> words = {"runner"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return options.parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(DevelopmentOptions, GiveTakesAnItemAndAPositiveWholeCount) {
    // The count must be above zero and fit its type: 99999999999 is all digits but exceeds a
    // 32-bit int, so it is refused like a word or a missing count. An item name is required too,
    // as "=3" shows.
    const OptionCase cases[] = {
        {{"--give", "itemid_good_role_2=1"}, true, ""},
        {{"--give", "itemid_currency_diamond=20", "--give", "itemid_good_role_1=3"}, true, ""},
        {{"--give", "itemid_good_role_2=0"}, false, "--give needs ITEM=N"},
        {{"--give", "itemid_good_role_2=-4"}, false, "--give needs ITEM=N"},
        {{"--give", "itemid_good_role_2=two"}, false, "--give needs ITEM=N"},
        {{"--give", "itemid_good_role_2"}, false, "--give needs ITEM=N"},
        {{"--give", "=3"}, false, "--give needs ITEM=N"},
        {{"--give", "itemid_good_role_2=99999999999"}, false, "--give needs ITEM=N"},
        {{"--give"}, false, "--give needs a value"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        HostOptions options;
        std::string error;
        EXPECT_EQ(parse(c.args, options, error), c.accepted);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        if (c.accepted) {
            // Each gift uses two words, the option and its value, so the row with four words must
            // yield two gifts: a repeated --give adds to the list.
            EXPECT_EQ(options.gifts.size() * 2, c.args.size());
        }
    }
    HostOptions options;
    std::string error;
    // The table counts gifts only; this checks how one is split at the equals sign. The assertion
    // stops the test before gifts[0] could index an empty list.
    ASSERT_TRUE(parse({"--give", "itemid_currency_diamond=20"}, options, error));
    EXPECT_EQ(options.gifts[0].itemId, "itemid_currency_diamond");
    EXPECT_EQ(options.gifts[0].amount, 20);
}

TEST(DevelopmentOptions, RankingUrlAndAutoplayReviveTakeOnlyWhatTheyName) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
        const char* message;
        const char* url;
        bool buys;
    };
    // A repeated --autoplay-revive keeps the last choice, so buy followed by decline ends as
    // false. The row without words pins the defaults.
    const Case cases[] = {
        {{"--ranking-url", "http://127.0.0.1:7004"}, true, "", "http://127.0.0.1:7004", false},
        {{"--ranking-url", "https://rank.example:443/base"},
         true,
         "",
         "https://rank.example:443/base",
         false},
        {{"--ranking-url", "ftp://127.0.0.1"}, false, "--ranking-url needs an http", "", false},
        {{"--ranking-url", "127.0.0.1:7004"}, false, "--ranking-url needs an http", "", false},
        {{"--ranking-url"}, false, "--ranking-url needs a value", "", false},
        {{"--autoplay-revive", "buy"}, true, "", "", true},
        {{"--autoplay-revive", "decline"}, true, "", "", false},
        {{"--autoplay-revive", "buy", "--autoplay-revive", "decline"}, true, "", "", false},
        {{"--autoplay-revive", "yes"}, false, "--autoplay-revive needs buy or decline", "", false},
        {{}, true, "", "", false},
    };
    for (const Case& c : cases) {
        // Calling back() on an empty vector is undefined, so the row without words needs its own
        // label.
        SCOPED_TRACE(c.args.empty() ? "no option" : c.args.back());
        HostOptions options;
        std::string error;
        EXPECT_EQ(parse(c.args, options, error), c.accepted);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The url and buys columns count for accepted rows only; a refused parse promises nothing
        // about the options.
        if (!c.accepted) continue;
        EXPECT_EQ(options.rankingUrl, c.url);
        EXPECT_EQ(options.autoplayBuysRevive, c.buys);
    }
}

TEST(DevelopmentOptions, ProfileSetReadsEachValueAsTheProfileStoresIt) {
    // Keys are case-sensitive, so roleId passes and roleid is unknown. The key also decides the
    // value check: a flag takes 1 as well as false, but not yes.
    const OptionCase cases[] = {
        {{"--profile-set", "roleId=2"}, true, ""},
        {{"--profile-set", "isFirst=false"}, true, ""},
        {{"--profile-set", "isFirst=1"}, true, ""},
        {{"--profile-set", "nick=Runner of the week"}, true, ""},
        {{"--profile-set", "nick="}, true, ""},
        {{"--profile-set", "rank_1st=4"}, true, ""},
        {{"--profile-set", "roleid=2"}, false, "no key 'roleid'"},
        {{"--profile-set", "roleId=two"}, false, "roleId needs a whole number"},
        {{"--profile-set", "roleId="}, false, "roleId needs a whole number"},
        {{"--profile-set", "isFirst=yes"}, false, "isFirst needs true or false"},
        {{"--profile-set", "roleId"}, false, "needs KEY=VALUE"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        HostOptions options;
        std::string error;
        EXPECT_EQ(parse(c.args, options, error), c.accepted);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

class DevelopmentOptionsStore : public ::testing::Test {
protected:
    void SetUp() override {
        tern::FileUtils::getInstance()->setAssetRoot(RUNNER_BINARY_DIR "/assets");
        tern::FileUtils::getInstance()->setWritablePath(dir_.path());
    }
    void TearDown() override {
        InventoryService::destroyInstance();
        tern::UserDefault::destroyInstance(false);
    }
    // As a member, the folder outlives TearDown, so the stores are closed before it is removed.
    testsupport::TempDir dir_;
};

TEST_F(DevelopmentOptionsStore, TheProfileReadsWhatWasSetAndTheInventoryHoldsWhatWasGiven) {
    HostOptions options;
    std::string error;
    ASSERT_TRUE(parse(
        {"--profile-set", "roleId=2", "--profile-set", "isFirst=false", "--profile-set", "nick=Dev", "--give",
         "itemid_good_role_2=1", "--give", "itemid_good_role_2=2", "--give", "itemid_currency_diamond=40"},
        options, error))
        << error;
    DevelopmentOptions::setProfile(options.profileSets);
    ASSERT_TRUE(DevelopmentOptions::giveItems(options.gifts, error)) << error;
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    // The manager is shared and may already hold older values, so it is loaded again after the
    // profile entries are set.
    profile->loadUserData();
    EXPECT_EQ(profile->getRoleId(), 2);
    EXPECT_FALSE(profile->getIsFirst());
    EXPECT_EQ(profile->getNick(), "Dev");
    // Gifts of the same item add up: 1 and then 2 give 3.
    EXPECT_EQ(InventoryService::getInstance()->getItemBalance("itemid_good_role_2"), 3);
    EXPECT_EQ(InventoryService::getInstance()->getItemBalance("itemid_currency_diamond"), 40) << "a currency";

    // The known item comes first on purpose. Giving items one by one would raise its balance from
    // 3 to 4 before the unknown one failed, so an unchanged 3 shows the list is all or nothing.
    std::vector<DevelopmentOptions::Gift> unknown = {{"itemid_good_role_2", 1}, {"itemid_nothing", 1}};
    EXPECT_FALSE(DevelopmentOptions::giveItems(unknown, error));
    EXPECT_NE(error.find("itemid_nothing"), std::string::npos) << error;
    EXPECT_EQ(InventoryService::getInstance()->getItemBalance("itemid_good_role_2"), 3) << "nothing is given";
}

}  // namespace
