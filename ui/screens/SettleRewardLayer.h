#pragma once
// The weekly settlement, shown by the hub once per settled week: the final top 30 of both boards, and on the
// player's confirm the diamonds won for the player's final places, then one reward card for each board the
// player placed on. The rewards are credited at the first confirm, before any card shows, and the settled
// week is recorded in the profile then, so that the hub never shows it again.

#include "engine/scene/Layer.h"
#include "engine/widgets/TableViewDataSource.h"
#include "engine/widgets/TableViewDelegate.h"
#include "net/RankRecords.h"
#include "ui/widgets/CurrentInstance.h"

namespace tern {
class LabelTTF;
class Menu;
class TableView;
}  // namespace tern
class MainScene;
class ZoButton;

class SettleRewardLayer : public tern::Layer,
                          public tern::TableViewDataSource,
                          public tern::TableViewDelegate,
                          public CurrentInstance<SettleRewardLayer> {
public:
    static constexpr int kTag = 106;
    static constexpr const char* kDiamond = "itemid_currency_diamond";
    // Where the inventory records, per board, the ranking week whose settlement reward it has given,
    // and the ranking week whose settlement was claimed at all (also when no place won anything). Weeks
    // are the game's own (ZoTime::getRankingWeek of the day it was claimed), whatever date the server
    // gives; stamps from before are year * 1000 + day of the year of the server's date.
    static constexpr const char* kScoreLedger = "ledger_settle_score";
    static constexpr const char* kFortuneLedger = "ledger_settle_fortune";
    static constexpr const char* kWeekLedger = "ledger_settle_week";
    // The ranking week a ledger stamp stands for, in either form; -1 for no stamp.
    static int weekOfStamp(int stamp);
    // The latest ranking week whose settlement the inventory shows claimed; -1 when none.
    static int claimedWeek();
    enum Board { kScoreBoard = 0, kFortuneBoard = 1 };
    enum Step { kListStep = 0, kScoreCardStep = 1, kFortuneCardStep = 2 };
    // Where the list's confirm button and each card's receive button stand on the screen.
    static const tern::Point kConfirmAt;
    static const tern::Point kReceiveAt;

    static SettleRewardLayer* nodeWithTheGame(MainScene* scene);
    using tern::Layer::init;
    bool init(MainScene* scene);

    // The tabs: each acts only while the other board is shown.
    void menuHeroCallback();
    void menuConsumeCallback();
    // The list's confirm, and the receive button of each card.
    void menuConfirmCallback();
    void updateTableView();
    // Shows the hub again and leaves it.
    void getRemoved();
    // The hub ignores the back key while the settlement is open; so does the settlement.
    void keyBackClicked() override {}

    tern::Size cellSizeForTable(tern::TableView*) override;
    tern::TableViewCell* tableCellAtIndex(tern::TableView* table, size_t idx) override;
    size_t numberOfCellsInTableView(tern::TableView*) override { return kRankTopCount; }
    void tableCellTouched(tern::TableView*, tern::TableViewCell*) override {}

    int getBoard() const { return board; }
    int getStep() const { return step; }
    tern::Node* getListPanel() const { return listPanel; }
    tern::TableView* getList() const { return list; }
    // "There was no ranking last week", shown over the list when neither board settled anybody.
    tern::LabelTTF* getNoRankingNotice() const { return noRankingNotice; }
    tern::Node* getScoreCard() const { return scoreCard; }
    tern::Node* getFortuneCard() const { return fortuneCard; }
    // What the step shows: the list panel or a card.
    tern::Node* getShownPart() const;
    ZoButton* getTab(int which) const { return tabs[which]; }
    ZoButton* getConfirmButton() const { return confirmButton; }

    static SettleRewardLayer* getCurSettleRewardLayer() { return current(); }
    void describe(tern::NodeDescription& description) const override;

private:
    void showNoRankingNotice();
    void buildListPanel();
    void addTabs(tern::Menu* menu);
    void addList();
    void selectBoard(int which);
    const RankBoard* shownBoard() const;
    void creditRewards(int scoreRank, int fortuneRank);
    // The card of a board the player placed on, or null when the place wins nothing.
    tern::Node* showCard(int which, int rank);

    MainScene* mainScene = nullptr;
    int board = kScoreBoard;
    int step = kListStep;
    tern::Node* listPanel = nullptr;
    tern::TableView* list = nullptr;
    tern::LabelTTF* noRankingNotice = nullptr;
    tern::Node* scoreCard = nullptr;
    tern::Node* fortuneCard = nullptr;
    ZoButton* tabs[2] = {nullptr, nullptr};
    ZoButton* confirmButton = nullptr;
};
