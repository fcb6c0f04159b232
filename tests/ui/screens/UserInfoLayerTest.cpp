// The player's information from the hub's ranking panel, for the player and for a listed player, and
// the nickname editor against a real ranking server.
#include <gtest/gtest.h>

#include "engine/input/TextInput.h"
#include "engine/sprites/Sprite.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/TableView.h"
#include "tests/ui/screens/HubRankingTestEnv.h"
#include "ui/screens/EditNickLayer.h"
#include "ui/screens/RankTableDataSrc.h"
#include "ui/screens/UserInfoLayer.h"
#include "ui/widgets/ZoButton.h"

namespace {

// These points are tapped like a finger would, so each works only while its own screen is open and
// in place. The rows count on the wait that ends SetUp(), and the points on the information layer
// and the editor are tapped after at least 20 further frames.
const tern::Point kOwnRow(200, 330);
const tern::Point kFirstListRow(200, 260);
const tern::Point kFortuneTab(291, 388);
const tern::Point kInfoBack(137.5f, 397.5f);
const tern::Point kEditNick(328, 328);
const tern::Point kEditBox(400, 250);
const tern::Point kEditConfirm(485, 150);
const tern::Point kEditCancel(315, 150);
// Six characters of three bytes each, and a seventh the editor refuses.
const std::string kTiger = "\xE5\xB0\x8F\xE8\x99\x8E\xE8\xB7\x91\xE8\x80\x85\xE5\xBF\xAB\xE8\xB7\x91";
const std::string kSeventh = "\xE5\x95\x8A";

// Each test starts on the hub with the boards already received from a server run by the fixture,
// and from there works through taps and the back key. user() holds what the phone knows and net()
// what the server last replied, which is why the nickname tests check the two separately.
class UserInfoLayerTest : public HubRankingTestEnv {
protected:
    // The order matters: the server must be running and seeded, and the player's own values set,
    // before enterHub(), because entering uploads them and the reply fills the boards. The two
    // seeded players lead different boards: "runner" has the higher score, 5000 against 900, and
    // "rich" the higher fortune, 300 against 10. The best score, 4200, differs from the week's
    // 3000 so that a mix-up of the two would show.
    void SetUp() override {
        HubRankingTestEnv::SetUp();
        InventoryService::getInstance()->giveItem("itemid_good_role_0", 2);
        startServer();
        seedPlayer("rich", 900, 300, 2);
        seedPlayer("runner", 5000, 10, 1);
        user()->setNick("me");
        user()->setWeeklyScore(3000);
        user()->setHighestScore(4200);
        user()->setFurthestDist(777);
        enterHub();
        // The hub's entry uploads the player's week; its reply brings the boards.
        ASSERT_TRUE(waitFor([] { return net()->getHasRealRank() && !user()->getAccount().empty(); }));
        frames(60);  // the ranking panel has slid in
    }

    // Null when no layer is open and also when the open one is of another type, so a non-null
    // result proves both.
    UserInfoLayer* openInfo() const { return dynamic_cast<UserInfoLayer*>(hub_->getCurLayer()); }

    // The typed nickname, through the keyboard, replacing what the box holds.
    static void type(const std::string& text) {
        // The tap gives the box the keyboard, without which the shared TextInput would have
        // nothing to edit. Ten deletions outnumber the six characters the box can hold; with "me"
        // in it, two of them empty it.
        tap(kEditBox);
        for (int i = 0; i < 10; ++i) tern::TextInput::getInstance()->deleteBackward();
        tern::TextInput::getInstance()->insertText(text);
    }
};

TEST_F(UserInfoLayerTest, TheOwnRowOpensThePlayersOwnInformation) {
    tap(kOwnRow);
    UserInfoLayer* info = openInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getTag(), UserInfoLayer::kTag);
    EXPECT_FALSE(info->getIsOtherPlayer());
    EXPECT_FALSE(hubLayer()->isVisible());
    EXPECT_EQ(info->getNickLabel()->getString(), "me");
    EXPECT_TRUE(info->getEditButton()->isVisible());
    const std::vector<std::string> numbers = textsOf<tern::LabelBMFont>(info);
    EXPECT_EQ(numbers, std::vector<std::string>{"4200"}) << "the best score";
    const std::vector<std::string> texts = textsOf<tern::LabelTTF>(info);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "777"), texts.end()) << "the furthest distance";
    // std::count compares whole strings, so a zero inside a longer number does not add to the
    // three.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), 3) << "three cup counts, none won";
    // The level is the two "itemid_good_role_0" given in SetUp().
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2"), texts.end()) << "the hero's level";

    frames(20);
    tap(kInfoBack);
    EXPECT_EQ(hub_->getCurLayer(), nullptr);
    EXPECT_TRUE(hubLayer()->isVisible());
}

TEST_F(UserInfoLayerTest, AListedRowOpensThatPlayerOnTheBoardTheHubShows) {
    // Both cases run on one hub, and no tap leads back from the fortune tab, so the score board
    // has to come first.
    const struct {
        bool fortune;
        std::string nick;
        std::string value;
    } cases[] = {{false, "runner", "5000"}, {true, "rich", "300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nick);
        if (c.fortune) tap(kFortuneTab);
        frames(5);
        tap(kFirstListRow);
        UserInfoLayer* info = openInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->getIsOtherPlayer());
        // The index is 0 on both boards, so only the nick and the value tell which board the layer
        // read.
        EXPECT_EQ(info->getOtherPlayerIdx(), 0);
        EXPECT_EQ(info->getNickLabel()->getString(), c.nick);
        EXPECT_EQ(textsOf<tern::LabelBMFont>(info), std::vector<std::string>{c.value});
        EXPECT_FALSE(info->getEditButton()->isVisible()) << "only the player's own name can be changed";
        const std::vector<std::string> texts = textsOf<tern::LabelTTF>(info);
        // 777 is the distance SetUp() gave the player, so finding it here would mean the player's
        // own data had reached a listed player's screen.
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "777"), texts.end()) << "no distance row";
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), 0) << "no cups";
        // The hub's refresh (a purchase, say) keeps the listed player's nick.
        hub_->updateControls();
        EXPECT_EQ(info->getNickLabel()->getString(), c.nick);
        // Closing the layer brings the panel back, which the next case's taps need.
        backKey();
        EXPECT_EQ(hub_->getCurLayer(), nullptr);
        EXPECT_TRUE(hubLayer()->isVisible());
    }
}

TEST_F(UserInfoLayerTest, AConfirmedNicknameShowsAtOnceAndReachesTheServer) {
    tap(kOwnRow);
    UserInfoLayer* info = openInfo();
    ASSERT_NE(info, nullptr);
    frames(20);
    tap(kEditNick);
    EditNickLayer* editor = EditNickLayer::getCurEditNickLayer();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getParent(), info);
    EXPECT_EQ(editor->getEditBox()->getText(), "me");
    frames(20);
    // Seven characters make 21 bytes and the six kept make 18, so a limit counted in bytes would
    // cut the text elsewhere.
    type(kTiger + kSeventh);
    EXPECT_EQ(editor->getEditBox()->getText(), kTiger) << "six characters, whatever their bytes";
    tap(kEditConfirm);
    EXPECT_EQ(EditNickLayer::getCurEditNickLayer(), nullptr);
    EXPECT_EQ(info->getNickLabel()->getString(), kTiger);
    EXPECT_EQ(user()->getNick(), kTiger);
    // With the instance dropped, the next getInstance() builds a new one, so the nick below is
    // read from storage and not from memory.
    tern::UserDefault::destroyInstance(false);
    EXPECT_EQ(tern::UserDefault::getInstance()->getStringForKey("nick"), kTiger) << "saved";

    ASSERT_TRUE(waitFor([] { return net()->getNick() == kTiger; })) << "the server's reply carries it";
    // Asks the server directly, past the game's own network code. It must follow the wait above,
    // because the upload is still on its way when the editor closes.
    const nlohmann::json standing = nlohmann::json::parse(
        testsupport::rawRequest(port_, "GET", "/queryrole?gameid=1&version=1&account=" + user()->getAccount())
            .body);
    EXPECT_EQ(standing["nick"], kTiger);
    EXPECT_EQ(panel()->getNickLabel()->getString(), kTiger) << "the hub's own row too";
}

TEST_F(UserInfoLayerTest, CancelAndTheBackKeyCloseTheEditorAndChangeNothing) {
    tap(kOwnRow);
    frames(20);
    tap(kEditNick);
    frames(20);
    type("other");
    tap(kEditCancel);
    EXPECT_EQ(EditNickLayer::getCurEditNickLayer(), nullptr);
    EXPECT_EQ(user()->getNick(), "me");

    // Cancelling left the information layer open, so the editor opens again without another tap on
    // the row.
    tap(kEditNick);
    frames(20);
    type("other");
    backKey();
    EXPECT_EQ(EditNickLayer::getCurEditNickLayer(), nullptr);
    EXPECT_NE(openInfo(), nullptr) << "the back key closes the editor first";
    EXPECT_EQ(openInfo()->getNickLabel()->getString(), "me");
    backKey();
    EXPECT_EQ(hub_->getCurLayer(), nullptr);
    EXPECT_EQ(user()->getNick(), "me");
}

// The server gone, the nickname is kept on the phone and the screens keep what they showed.
TEST_F(UserInfoLayerTest, AFailedUpdateLeavesTheBoardsAsTheyWere) {
    RankTableDataSrc* rows = panel()->getDataSource();
    // Taken as a copy before the server stops, so that a later change to the board cannot change
    // the value compared.
    const std::string firstBefore = (*rows->shownBoard())[0].nick;
    // Stopped only now, after SetUp() has received the boards: the update alone fails, and there
    // are rows on show to keep.
    server_.stop();
    tap(kOwnRow);
    frames(20);
    tap(kEditNick);
    frames(20);
    type("solo");
    tap(kEditConfirm);
    EXPECT_EQ(openInfo()->getNickLabel()->getString(), "solo");
    EXPECT_EQ(user()->getNick(), "solo");
    // Two seconds of frames give the failed request time to come back before the boards are
    // checked.
    frames(120);
    EXPECT_EQ(net()->getNick(), "me") << "no reply came";
    EXPECT_EQ((*rows->shownBoard())[0].nick, firstBefore);
    tap(kInfoBack);
    EXPECT_TRUE(panel()->getTable()->isVisible());
    EXPECT_FALSE(panel()->getNoConnect()->isVisible());
    EXPECT_EQ(panel()->getNickLabel()->getString(), "solo");
}

}  // namespace
