#pragma once
// The goods of the hub's item-shop panel: two random tools, which draw the random bonus of the next
// run, and five power-up goods that the player holds until a run uses them. Every cell is rebuilt from
// the inventory (price and balance) whenever the table asks for it, so the list keeps no state of its
// own. buyGood is what a row's buy button does; the hub layer calls it with the row it was given.

#include <cstddef>

#include "engine/scene/Node.h"
#include "engine/widgets/TableView.h"
#include "ui/widgets/ZoHandler.h"

class PurchaseLayer;

// One row of the shop. The currency is the one its buy check uses: 0 gold, 1 diamonds.
struct StoreGood {
    bool usable;  // held until a run uses it up; it cannot be bought again while held
    bool hot;     // shows the "hot" badge
    const char* itemId;
    const char* titleKey;  // text key of the description
    const char* picture;
    int currency;
};

class StoreTableDataSrc : public tern::Node,
                          public tern::TableViewDataSource,
                          public tern::TableViewDelegate {
public:
    static constexpr int kGoodCount = 7;
    static constexpr float kCellWidth = 330;
    static constexpr float kCellHeight = 61;
    // The children of a cell, by tag.
    enum CellTag {
        kBackgroundTag = 101,
        kPictureTag = 102,
        kCountTag = 103,
        kPriceTag = 104,
        kCurrencyTag = 105,
        kDescriptionTag = 106,
        kHotTag = 107,
        kButtonTag = 108,
        kMenuTag = 109,
    };

    // Row 0 to kGoodCount - 1.
    static const StoreGood& getGood(int row);

    // `buy` runs on the hub layer when a row's buy button is tapped; the button's user data is the row.
    template <typename T>
    static StoreTableDataSrc* create(T* hubLayer, ZoMethod<T, tern::Ref*> buy) {
        return create(ZoHandler<tern::Ref*>(hubLayer, buy));
    }
    static StoreTableDataSrc* create(ZoHandler<tern::Ref*> buy);
    using tern::Node::init;
    bool init(ZoHandler<tern::Ref*> buy);

    // The shop purchase of a row: with enough of the row's currency the purchase dialog buys it at once;
    // a gold row short of gold while 50 diamonds are held opens the gold-lack exchange instead;
    // otherwise nothing happens. The dialog goes on `parent` at (0,0), z 4. Returns it, or null.
    static PurchaseLayer* buyGood(int row, tern::Node* parent);

    tern::Size cellSizeForTable(tern::TableView* table) override;
    tern::TableViewCell* tableCellAtIndex(tern::TableView* table, size_t idx) override;
    size_t numberOfCellsInTableView(tern::TableView* table) override;
    void tableCellTouched(tern::TableView* table, tern::TableViewCell* cell) override;

private:
    void buildCell(tern::TableViewCell* cell, int row);
    void fillCell(tern::TableViewCell* cell, int row);

    ZoHandler<tern::Ref*> buy_;
};
