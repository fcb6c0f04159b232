/*
 * Runs the weekly settlement window as a row of steps: the final lists with their two tabs, then a
 * reward card for each board on which the player is placed. The confirm button and the cards'
 * receive buttons all lead to menuConfirmCallback, which skips a card without a place and removes
 * the layer at the end. Rewards are credited on the first press, before a card is shown, so the
 * cards only display them. Lists and ranks come from NetDataMgr, while inventory ledgers keep the
 * record of the week already paid.
 */
#include "ui/screens/SettleRewardLayer.h"

#include <algorithm>
#include <string>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "data/ZoTime.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/input/Menu.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/TableView.h"
#include "net/NetDataMgr.h"
#include "platform/InventoryService.h"
#include "ui/run/DialogParts.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/RankTableDataSrc.h"
#include "ui/widgets/ZoButton.h"

namespace {

// The panel and the cards stand at the screen's centre; their parts are laid out around it.
const tern::Point kCentre(400, 240);
// Used both when a tab is made and when selectBoard swaps its picture, so a tab keeps its size.
const tern::Size kTabSize(170, 70);
// Indexed by board, as are kTabX and tabs: kScoreBoard and kFortuneBoard have to be 0 and 1, in
// this order.
const char* const kTabCaptions[2] = {"text_hero_top.png", "text_fortune_top.png"};
const float kTabX[2] = {315, 485};

// Turns a screen position into one relative to the centre, for children of a node standing at
// kCentre: (227, 0) becomes (-173, -240).
tern::Point fromScreen(float x, float y) {
    return tern::Point(x - kCentre.x, y - kCentre.y);
}

// Windows of the hub open by growing out of the screen's centre.
void growIn(tern::Node* node) {
    node->setScale(0.1f);
    node->runAction(tern::ScaleTo::create(0.2f, 1.0f));
}

// Places count from 1. A rank of 0, a negative one or one beyond kRankTopCount gets no reward
// card.
bool isPlaced(int rank) {
    return rank >= 1 && rank <= kRankTopCount;
}

}  // namespace

// Both are screen positions; the buttons stand at them through fromScreen, so (400, 25) becomes
// (0, -215) inside the panel.
const tern::Point SettleRewardLayer::kConfirmAt(400, 25);
const tern::Point SettleRewardLayer::kReceiveAt(400, 150);

SettleRewardLayer* SettleRewardLayer::nodeWithTheGame(MainScene* scene) {
    return tern::createObject<SettleRewardLayer>(scene);
}

bool SettleRewardLayer::init(MainScene* scene) {
    if (!Layer::init()) return false;
    mainScene = scene;
    setTag(kTag);
    setKeypadEnabled(true);
    buildListPanel();
    return true;
}

void SettleRewardLayer::buildListPanel() {
    // Lists, tabs and confirm button all hang on this one node, so a single scale lets them grow
    // together and a single setVisible hides them when the cards begin.
    listPanel = tern::Node::create();
    listPanel->setPosition(kCentre);
    addChild(listPanel, 1);
    DialogParts::addPicture(listPanel, "title_ribbon.png", tern::Point(0, 190), 1);
    DialogParts::addPanel(listPanel, "draw_bg_1.png", tern::Size(345, 390), fromScreen(227, 0), 0,
                          tern::Point(0, 0));
    DialogParts::addPicture(listPanel, "text_world_top.png", fromScreen(400, 440), 2);
    tern::Menu* menu = tern::Menu::create();
    menu->setPosition(0, 0);
    listPanel->addChild(menu, 3);
    // The tabs take their picture from the current board, the same member that picks the rows in
    // shownBoard, so both agree from the start.
    addTabs(menu);
    confirmButton = GameUtils::createNormalBtn(
        "draw_btn_1.png", [this](tern::Ref*) { menuConfirmCallback(); }, true, tern::Size(130, 44),
        "text_confirm.png");
    if (confirmButton) {
        confirmButton->setPosition(fromScreen(kConfirmAt.x, kConfirmAt.y));
        menu->addChild(confirmButton);
    }
    addList();
    growIn(listPanel);
}

void SettleRewardLayer::addTabs(tern::Menu* menu) {
    for (int which : {kScoreBoard, kFortuneBoard}) {
        ZoButton* tab = GameUtils::createNormalBtn(
            which == board ? "title_select.png" : "title_unselect.png",
            [this, which](tern::Ref*) { which == kScoreBoard ? menuHeroCallback() : menuConsumeCallback(); },
            true, kTabSize, kTabCaptions[which]);
        if (!tab) continue;
        if (tern::Sprite* light = tern::Sprite::createWithSpriteFrameName("btn_heightLight.png"))
            tab->addNode(light, tern::Point(87, 31));
        tab->setPosition(fromScreen(kTabX[which], 380));
        menu->addChild(tab);
        tabs[which] = tab;
    }
}

void SettleRewardLayer::addList() {
    list = tern::TableView::create(this, tern::Size(339, 307));
    list->setDirection(tern::ScrollView::Direction::Vertical);
    list->setVerticalFillOrder(tern::TableView::VerticalFillOrder::TopDown);
    list->setDelegate(this);
    list->setAnchorPoint(tern::Point(0, 0));
    list->setPosition(fromScreen(236, 47));
    listPanel->addChild(list, 2);
    noRankingNotice =
        tern::LabelTTF::create(ResMgr::getInstance()->getString("settle_no_ranking"), "Marker Felt", 20,
                               tern::Size(300, 0), tern::TextHAlignment::Center, tern::TextVAlignment::Top);
    noRankingNotice->setColor(tern::Color3B(93, 46, 10));
    noRankingNotice->setPosition(fromScreen(400, 300));
    listPanel->addChild(noRankingNotice, 3);
    // The rows are filled from NetDataMgr during this call and the notice is decided right after
    // it, so the settled lists should be in place before the layer is made.
    list->reloadData();
    showNoRankingNotice();
}

// A week nobody played (a new server) settles nobody: the list says so instead of standing empty.
void SettleRewardLayer::showNoRankingNotice() {
    NetDataMgr* net = NetDataMgr::getInstance();
    // The first row of each board is enough to tell. One player on either board hides the notice
    // for both tabs, even if the other board is empty.
    bool anybody = false;
    for (const RankBoard* rows : {net->getSettleScoreTop(), net->getSettleFortuneTop()})
        anybody = anybody || (rows && RankTableDataSrc::isPlayer((*rows)[0]));
    if (noRankingNotice) noRankingNotice->setVisible(!anybody);
}

tern::Size SettleRewardLayer::cellSizeForTable(tern::TableView*) {
    return tern::Size(RankTableDataSrc::kCellWidth, RankTableDataSrc::kCellHeight);
}

const RankBoard* SettleRewardLayer::shownBoard() const {
    NetDataMgr* net = NetDataMgr::getInstance();
    return board == kScoreBoard ? net->getSettleScoreTop() : net->getSettleFortuneTop();
}

tern::TableViewCell* SettleRewardLayer::tableCellAtIndex(tern::TableView* table, size_t idx) {
    tern::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = tern::TableViewCell::create();
    // A board without a settled list shows empty places, never the other board's rows.
    const RankBoard* rows = shownBoard();
    // Static, so that one empty row serves each call and outlives it.
    static const _RankBaseData kEmpty;
    RankTableDataSrc::fillRow(cell, idx, rows && idx < rows->size() ? (*rows)[idx] : kEmpty);
    // The final lists show no levels.
    if (tern::Node* level = cell->getChildByTag(RankTableDataSrc::kLevelTag)) level->setVisible(false);
    return cell;
}

void SettleRewardLayer::updateTableView() {
    if (!list) return;
    for (size_t row = 0; row < kRankTopCount; ++row) list->updateCellAtIndex(row);
}

// The two tab handlers act only when the other board is shown, so a press on the selected tab does
// not scroll the list back.
void SettleRewardLayer::menuHeroCallback() {
    if (board == kFortuneBoard) selectBoard(kScoreBoard);
}

void SettleRewardLayer::menuConsumeCallback() {
    if (board == kScoreBoard) selectBoard(kFortuneBoard);
}

// A new board is shown from its first place.
void SettleRewardLayer::selectBoard(int which) {
    for (int tab : {kScoreBoard, kFortuneBoard})
        if (tabs[tab])
            tabs[tab]->setImage(tab == which ? "title_select.png" : "title_unselect.png", true, kTabSize);
    // Has to be set before the rows are refreshed, because tableCellAtIndex reads it through
    // shownBoard; set later, the cells would be filled from the old board.
    board = which;
    if (list) list->setContentOffset(list->minContainerOffset(), true);
    updateTableView();
}

// Moves on by one step per press. With no place on the score board and place 3 on the fortune
// board, the first press credits the rewards, hides the lists and goes straight to the fortune
// card; the second removes the layer. With no place on either, the first press credits and
// removes.
void SettleRewardLayer::menuConfirmCallback() {
    NetDataMgr* net = NetDataMgr::getInstance();
    const int scoreRank = net->getSelfSettleScoreRank();
    const int fortuneRank = net->getSelfSettleFortuneRank();
    // getRemoved can drop the parent's hold on this layer while its own button handler is still
    // running; this reference keeps it alive until the return.
    tern::RefPtr<SettleRewardLayer> keep(this);
    if (step == kListStep) {
        // Runs in the list step only, so presses on the cards never credit again.
        creditRewards(scoreRank, fortuneRank);
        listPanel->setVisible(false);
        if (isPlaced(scoreRank)) {
            step = kScoreCardStep;
            scoreCard = showCard(kScoreBoard, scoreRank);
            return;
        }
    } else if (step == kScoreCardStep) {
        scoreCard->setVisible(false);
    } else {
        getRemoved();
        return;
    }
    if (!isPlaced(fortuneRank)) {
        getRemoved();
        return;
    }
    step = kFortuneCardStep;
    fortuneCard = showCard(kFortuneBoard, fortuneRank);
}

// Reads a ledger value in either of two forms. From 1000000 on it is a date: 2015032 splits into
// year 2015 and day 32, which getRankingWeek turns into a week. A smaller positive value is the
// week itself, and 0 or less means no claim and gives -1.
int SettleRewardLayer::weekOfStamp(int stamp) {
    constexpr int kDateStamps = 1000000;  // year * 1000 + day: any year since the ranking began
    if (stamp <= 0) return -1;
    return stamp >= kDateStamps ? ZoTime::getRankingWeek(stamp / 1000, stamp % 1000) : stamp;
}

// The latest week found in any of the three ledgers counts, so a claim recorded in just one of
// them still blocks a second payment. With nothing recorded the result is -1.
int SettleRewardLayer::claimedWeek() {
    InventoryService* inventory = InventoryService::getInstance();
    int week = -1;
    for (const char* ledger : {kWeekLedger, kScoreLedger, kFortuneLedger})
        week = std::max(week, weekOfStamp(inventory->getItemBalance(ledger)));
    return week;
}

// The week is the game's own, so a server that dates the same week otherwise, or a week that spans the
// year's end, pays once; both boards' rewards and the claimed week are written in one transaction. A place
// that wins nothing gives nothing. The profile's settle day is kept for the screens that read it.
void SettleRewardLayer::creditRewards(int scoreRank, int fortuneRank) {
    const int week = ZoTime::getCurRankingWeek();
    // Also true for a recorded week later than the current one, so a clock set back does not pay
    // again.
    if (claimedWeek() >= week) {
        tern::log(tern::LogLevel::Info, "settlement of week %d: the rewards were given before", week);
    } else {
        // The week ledger guards the claim, and the change is handed over even when neither board
        // wins anything, with empty amounts.
        OnceChange claim;
        claim.guard = kWeekLedger;
        claim.stamp = week;
        claim.onlyLater = true;
        const struct {
            const char* ledger;
            int rank;
        } boards[] = {{kScoreLedger, scoreRank}, {kFortuneLedger, fortuneRank}};
        // The loop's board is an entry of the array above and hides the member of the same name,
        // which tells the shown tab.
        for (const auto& board : boards) {
            const int reward = ParamManager::getSettleReward(board.rank);
            if (reward <= 0) continue;
            claim.amounts.push_back({kDiamond, reward});
            claim.ledgers.push_back({board.ledger, week});
        }
        if (InventoryService::getInstance()->applyOnce(claim) == InventoryService::Once::Failed)
            tern::log(tern::LogLevel::Warning, "settlement of week %d could not be stored", week);
    }
    // Done also when the week was claimed before.
    UserDataManager* user = UserDataManager::sharedUserDataManager();
    user->setSettleDay(ZoTime::getCurDayInYear());
    user->saveUserData();
}

// Builds a card on a node of its own at the centre and returns it, so the caller can hide it when
// the next step begins. The amount is looked up by rank, just as in creditRewards, so the card
// shows the figure used there.
tern::Node* SettleRewardLayer::showCard(int which, int rank) {
    tern::Node* card = tern::Node::create();
    card->setPosition(kCentre);
    addChild(card, 2);
    DialogParts::addPanel(card, "draw_bg_2.png", tern::Size(415, 230), tern::Point(0, -20), 0);
    DialogParts::addPanel(card, "draw_title_bg.png", tern::Size(415, 47), tern::Point(0, 103), 0);
    DialogParts::addPicture(card, which == kScoreBoard ? "text_hero_reward.png" : "text_consume_reward.png",
                            tern::Point(0, 100), 1);
    DialogParts::addPicture(card, "text_more_reward.png", tern::Point(0, 50), 1);
    DialogParts::addPicture(card, which == kScoreBoard ? "text_reward_score.png" : "text_reward_fortune.png",
                            tern::Point(0, 0), 1);
    tern::LabelBMFont* place = tern::LabelBMFont::create(std::to_string(rank), "fonts/number.fnt");
    place->setPosition(fromScreen(413, 250));
    card->addChild(place, 1);
    DialogParts::addPicture(card, "icon_diamond.png", fromScreen(362, 204), 1);
    tern::LabelBMFont* reward = tern::LabelBMFont::create(
        "X" + std::to_string(ParamManager::getSettleReward(rank)), "fonts/number3.fnt");
    // Anchored at its left edge, so a longer number grows to the right, away from the diamond
    // icon.
    reward->setAnchorPoint(tern::Point(0, 0.5f));
    reward->setPosition(fromScreen(400, 205));
    card->addChild(reward, 1);
    ZoButton* receive = GameUtils::createNormalBtn(
        "draw_btn_1.png", [this](tern::Ref*) { menuConfirmCallback(); }, true, tern::Size(130, 45),
        "text_receive.png");
    if (receive) {
        receive->setPosition(fromScreen(kReceiveAt.x, kReceiveAt.y));
        tern::Menu* menu = tern::Menu::create(receive);
        menu->setPosition(0, 0);
        card->addChild(menu, 2);
    }
    growIn(card);
    return card;
}

// Follows the step alone: each card's pointer is set in the same press that enters its step.
tern::Node* SettleRewardLayer::getShownPart() const {
    switch (step) {
        case kScoreCardStep:
            return scoreCard;
        case kFortuneCardStep:
            return fortuneCard;
        default:
            return listPanel;
    }
}

void SettleRewardLayer::getRemoved() {
    // Holds the layer through removeFromParent for callers that keep no reference of their own.
    tern::RefPtr<SettleRewardLayer> keep(this);
    // The hub gets its buttons and main layer back before this window goes; without a scene only
    // the removal is done.
    if (mainScene) {
        mainScene->enableBtn();
        mainScene->showMainLayer();
    }
    stopAllActions();
    removeFromParent();
}

void SettleRewardLayer::describe(tern::NodeDescription& description) const {
    Layer::describe(description);
    description.kind = "SettleRewardLayer";
    description.extra["step"] = static_cast<double>(step);
    description.extra["board"] = static_cast<double>(board);
}
