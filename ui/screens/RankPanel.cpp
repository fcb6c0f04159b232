/*
 * Builds the ranking panel once in init and afterwards only refreshes it. The buttons share one
 * menu, while the own row's labels and pictures are children of the panel itself. selectTab,
 * updateSelfInfo and updateRankTableView each refresh their own part and do not call one another,
 * so a change of board needs all three. The board number passed to the first two does not reach
 * the list, whose data source asks the hub which board to read.
 */
#include "ui/screens/RankPanel.h"

#include <cstdio>
#include <string>

#include "data/UserDataManager.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/TableView.h"
#include "net/NetDataMgr.h"
#include "ui/run/DialogParts.h"
#include "ui/screens/HubList.h"
#include "ui/screens/LoginCalendar.h"
#include "ui/screens/RankTableDataSrc.h"
#include "ui/widgets/ZoButton.h"

namespace {

const char* const kFont = "Marker Felt";
const tern::Size kTabSize(170, 70);
// The countdown is easy to hit: its touch area reaches well beyond the text.
const tern::Size kCountdownMargin(200, 50);
constexpr float kCountdownTextY = 40;

std::string numbered(const char* format, int n) {
    // The longest text made here, role_head_%d.png with an eleven-character number, takes 25
    // characters and so fits; snprintf would cut a longer one short.
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

}  // namespace

RankPanel::~RankPanel() {
    // The destructor body runs before the members are destroyed, so dataSource_ is still held
    // while the table is detached.
    HubList::detach(table_);
}

bool RankPanel::init(MainLayer* hub, const Actions& actions) {
    tern::Menu* menu = tern::Menu::create();
    menu->setPosition(0, 0);
    // The add methods below put their buttons into menu_, so it must be set before the first of
    // them runs.
    menu_ = menu;
    addFrame(actions);
    addChild(menu, 2);
    addTabs(actions);
    addSelfRow(actions);
    addTable(hub);
    addCountdown(actions);
    return true;
}

// The callback keeps its own copy of the action, because the Actions passed to init need not exist
// any more when the button is tapped. The test matters, as calling an empty std::function throws.
ZoButton* RankPanel::button(const char* frame, const std::function<void()>& action) {
    return ZoButton::create(frame, [action](tern::Ref*) {
        if (action) action();
    });
}

void RankPanel::addFrame(const Actions& actions) {
    DialogParts::addPanel(this, "draw_bg_1.png", tern::Size(346, 390), tern::Point(33, 0), 0,
                          tern::Point(0, 0));
    settingButton_ = button("btn_ui_setting.png", actions.settings);
    helpButton_ = button("btn_ui_help.png", actions.help);
    // A button that could not be created is left out and its pointer stays null, which callers of
    // the getters must allow for.
    if (settingButton_) {
        settingButton_->setPosition(95, 446);
        menu_->addChild(settingButton_);
    }
    if (helpButton_) {
        helpButton_->setPosition(33, 446);
        menu_->addChild(helpButton_);
    }
    noConnect_ = DialogParts::addPicture(this, "text_no_connect.png", tern::Point(200, 280), 1);
    if (tern::Sprite* tips = DialogParts::addPicture(this, "rank_tips_bg.png", tern::Point(205, 22), 1))
        tips->setScale(0.985f);
}

void RankPanel::addTabs(const Actions& actions) {
    // The array holds only pointers into actions, which is enough during this call. The loop
    // copies each function before the lambda captures it, since the tap comes after init has
    // returned.
    const struct {
        const char* caption;
        float x;
        const std::function<void()>* action;
    } tabs[2] = {{"text_hero_top.png", 121, &actions.heroTab},
                 {"text_fortune_top.png", 291, &actions.fortuneTab}};
    for (int i = 0; i < 2; ++i) {
        const std::function<void()> action = *tabs[i].action;
        tabs_[i] = ZoButton::create(
            "title_unselect.png", "",
            [action](tern::Ref*) {
                if (action) action();
            },
            true, kTabSize);
        // A tab that was not created leaves null in its slot, and selectTab skips it.
        if (!tabs_[i]) continue;
        tabs_[i]->addTextSprite(tabs[i].caption, tern::Point(kTabSize.width / 2, kTabSize.height / 2));
        if (tern::Sprite* light = tern::Sprite::createWithSpriteFrameName("btn_heightLight.png"))
            tabs_[i]->addNode(light, tern::Point(87, 31));
        tabs_[i]->setPosition(tabs[i].x, 388);
        menu_->addChild(tabs_[i]);
    }
    selectTab(0);
}

void RankPanel::selectTab(int rankType) {
    // Both pictures are set on each call, so the tab marked before needs no remembering. With
    // rankType 1, tab 0 goes back to the unselected picture; a value other than 0 or 1 would mark
    // neither.
    for (int i = 0; i < 2; ++i)
        if (tabs_[i])
            tabs_[i]->setImage(i == rankType ? "title_select.png" : "title_unselect.png", true, kTabSize);
}

void RankPanel::addSelfRow(const Actions& actions) {
    tern::Sprite* rowImage = tern::Sprite::createWithSpriteFrameName("main_item_bg_2.png");
    // Without its picture the row loses only its touch item. The labels below are still created,
    // because updateSelfInfo fills them without checking for null.
    if (rowImage) {
        const std::function<void()> ownInfo = actions.ownInfo;
        selfRow_ = tern::MenuItemSprite::create(rowImage, nullptr, nullptr, [ownInfo](tern::Ref*) {
            if (ownInfo) ownInfo();
        });
        selfRow_->setAnchorPoint(tern::Point(0, 0));
        selfRow_->setPosition(46, 301);
        menu_->addChild(selfRow_);
    }
    // The head and the labels go into the panel at order 3, above the menu at order 2, so the
    // row's picture does not cover them.
    head_ = tern::Sprite::create();
    head_->setPosition(90, 328);
    addChild(head_, 3);
    levelLabel_ = tern::LabelTTF::create("", kFont, 14);
    levelLabel_->setColor(tern::Color3B(0, 0, 0));
    // Anchored at its left edge, the level text grows to the right and keeps clear of the head
    // however many digits it has.
    levelLabel_->setAnchorPoint(tern::Point(0, 0.5f));
    levelLabel_->setPosition(115, 310);
    addChild(levelLabel_, 3);
    nickLabel_ = tern::LabelTTF::create("", kFont, 14);
    nickLabel_->setColor(tern::Color3B(255, 243, 214));
    nickLabel_->setPosition(182, 344);
    addChild(nickLabel_, 3);
    rankedPicture_ = tern::Sprite::create();
    rankedPicture_->setPosition(295, 345);
    addChild(rankedPicture_, 3);
    valueLabel_ = tern::LabelBMFont::create("", "fonts/number3.fnt");
    valueLabel_->setPosition(198, 317);
    addChild(valueLabel_, 3);
    rankLabel_ = tern::LabelBMFont::create("", "fonts/number.fnt");
    rankLabel_->setScale(0.65f);
    rankLabel_->setPosition(290, 315);
    addChild(rankLabel_, 3);
}

void RankPanel::addTable(MainLayer* hub) {
    dataSource_ = RankTableDataSrc::create(hub);
    // The data source is passed twice because it implements both the table's data source and its
    // delegate interface.
    table_ = HubList::add(this, dataSource_.get(), dataSource_.get());
}

void RankPanel::addCountdown(const Actions& actions) {
    countdown_ = tern::LabelTTF::create(LoginCalendar::countdownText(), kFont, 18);
    countdown_->setColor(tern::Color3B(102, 0, 255));
    const std::function<void()> rules = actions.rules;
    countdownItem_ = tern::MenuItemLabel::create(countdown_, [rules](tern::Ref*) {
        if (rules) rules();
    });
    const tern::Size text = countdown_->getContentSize();
    // A text of 120 by 20 gets a touch area of 320 by 70.
    const tern::Size area(text.width + kCountdownMargin.width, text.height + kCountdownMargin.height);
    countdownItem_->setContentSize(area);
    // The text stands 40 points up its touch area, so the area's lower margin hangs below the screen and
    // the text stays whole above the edge.
    countdown_->setAnchorPoint(tern::Point(0.5f, 0.5f));
    countdown_->setPosition(area.width / 2, kCountdownTextY);
    countdownItem_->setAnchorPoint(tern::Point(0.5f, 1));
    // The area hangs from its top edge at 43. With a height of 70 it reaches down to -27, and the
    // text's centre, 40 above that, stands at 13.
    countdownItem_->setPosition(218, 43);
    menu_->addChild(countdownItem_);
}

void RankPanel::updateSelfInfo(int rankType) {
    UserDataManager* profile = UserDataManager::sharedUserDataManager();
    // Board 0 reads the weekly score and its rank; any other number reads the weekly consumption
    // and the fortune rank.
    const bool score = rankType == 0;
    const int rank = score ? profile->getWeeklyScoreRank() : profile->getWeeklyFortuneRank();
    const int value = score ? profile->getWeeklyScore() : profile->getWeeklyConsume();
    const int hero = profile->getRoleId();
    valueLabel_->setString(std::to_string(value));
    // A rank below 1 means the player has no place: the number is hidden and the other picture is
    // set. The value is shown either way.
    rankLabel_->setVisible(rank >= 1);
    if (rank >= 1) rankLabel_->setString(std::to_string(rank));
    rankedPicture_->setDisplayFrameWithName(rank >= 1 ? "text_1st.png" : "text_2nd.png");
    nickLabel_->setString(profile->getNick());
    head_->setDisplayFrameWithName(numbered("role_head_%d.png", hero));
    levelLabel_->setString(numbered("LV.%d", profile->getRoleLvByRoleId(hero)));
}

void RankPanel::updateRankTableView() {
    const bool ranked = NetDataMgr::getInstance()->getHasRealRank();
    if (noConnect_) noConnect_->setVisible(!ranked);
    table_->setVisible(ranked);
    if (!ranked) return;
    // The rows are refilled one by one because another board puts other records at the same
    // indexes. kTableRows is declared apart from the data source's kRowCount, so a change to one
    // has to be made to the other.
    for (size_t row = 0; row < kTableRows; ++row) table_->updateCellAtIndex(row);
}

void RankPanel::describe(tern::NodeDescription& description) const {
    tern::Node::describe(description);
    description.kind = "RankPanel";
}
