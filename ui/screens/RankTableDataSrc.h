#pragma once
// The rows of the hub's ranking list: the week's top 30 of the board the hub's tab shows, each with its
// place (a cup for the first three), nick, value, hero head and level. Places the server left empty (or
// a board it has not sent) show their number only, and open nothing. It has no state of its own: the
// hub refreshes the list.

#include <functional>

#include "engine/scene/Node.h"
#include "engine/widgets/TableViewDataSource.h"
#include "engine/widgets/TableViewDelegate.h"
#include "net/RankRecords.h"

class MainLayer;

class RankTableDataSrc : public tern::Node, public tern::TableViewDataSource, public tern::TableViewDelegate {
public:
    static constexpr int kRowCount = kRankTopCount;
    static constexpr float kCellWidth = 305;
    static constexpr float kCellHeight = 61;
    enum Tag {
        kBackgroundTag = 101,
        kCupTag = 102,
        kPlaceTag = 103,
        kNickTag = 104,
        kValueTag = 105,
        kHeadTag = 106,
        kLevelTag = 107,
    };
    static constexpr int kCupRows = 3;

    static RankTableDataSrc* create(MainLayer* hub) { return tern::createObject<RankTableDataSrc>(hub); }
    using tern::Node::init;
    bool init(MainLayer* hub);

    // What a touched row opens, with the row's index; it runs only while the hub layer shows.
    void setRowHandler(std::function<void(int)> handler) { rowHandler_ = std::move(handler); }

    // The board the hub's tab shows; null before a reply has filled it.
    const RankBoard* shownBoard() const;
    // Whether a player holds that place of the shown board.
    bool hasPlayer(size_t row) const;
    // A record the server sent holds its place (1 to 30); an empty one holds none.
    static bool isPlayer(const _RankBaseData& record) { return record.index > 0; }

    tern::Size cellSizeForTable(tern::TableView* table) override;
    tern::TableViewCell* tableCellAtIndex(tern::TableView* table, size_t idx) override;
    size_t numberOfCellsInTableView(tern::TableView* table) override;
    void tableCellTouched(tern::TableView* table, tern::TableViewCell* cell) override;

    // Fills a row's children from a record (builds them first on a new cell).
    static void fillRow(tern::TableViewCell* cell, size_t row, const _RankBaseData& record);

private:
    static void buildRow(tern::TableViewCell* cell);

    MainLayer* hub_ = nullptr;
    std::function<void(int)> rowHandler_;
};
