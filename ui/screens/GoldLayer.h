#pragma once
// The gold exchange, a sub-screen of the hub scene: four packs of gold paid with diamonds. The gold a
// card shows is only a label; what a purchase pays and adds is the inventory catalogue's.

#include <cstddef>

#include "engine/scene/Layer.h"
#include "engine/widgets/TableView.h"
#include "ui/widgets/ZoHandler.h"

class PurchaseLayer;

struct GoldPack {
    int goldShown;
    const char* picture;
    const char* itemId;
};

class GoldLayer : public tern::Layer, public tern::TableViewDataSource, public tern::TableViewDelegate {
public:
    static constexpr int kTag = 102;
    static constexpr int kPackCount = 4;
    static constexpr float kCardWidth = 176;
    static constexpr float kCardHeight = 329;
    // The children of a card, by tag.
    enum CardTag {
        kBackgroundTag = 101,
        kRayTag = 102,
        kGoldIconTag = 103,
        kPictureTag = 104,
        kAmountTag = 108,
        kButtonTag = 110,
        kMenuTag = 111,
    };

    // Row 0 to kPackCount - 1.
    static const GoldPack& getPack(int row);

    // `back` runs on the hub scene when the back button is tapped: it shows the hub layer again and
    // removes this sub-screen.
    template <typename T>
    static GoldLayer* nodeWithTheGame(T* hubScene, ZoMethod<T> back) {
        return nodeWithTheGame(ZoCallback(hubScene, back));
    }
    static GoldLayer* nodeWithTheGame(ZoCallback back);
    using tern::Layer::init;
    bool init(ZoCallback back);

    // The sub-screen refresh the hub scene calls: the cards are rebuilt from the inventory.
    void updateControls();
    // A card's buy button (user data = row): with diamonds enough for the pack's price the purchase
    // dialog opens on this screen at (0,0), z 4; otherwise nothing happens. Returns it, or null.
    PurchaseLayer* buyPack(int row);
    void menuBuyCallback(tern::Ref* sender);
    // The back button. The back key is answered by the hub, which closes whichever sub-screen is open.
    void menuBackCallback();

    tern::TableView* getTable() const { return table_; }
    void describe(tern::NodeDescription& description) const override;

    tern::Size cellSizeForTable(tern::TableView* table) override;
    tern::TableViewCell* tableCellAtIndex(tern::TableView* table, size_t idx) override;
    size_t numberOfCellsInTableView(tern::TableView* table) override;
    void tableCellTouched(tern::TableView* table, tern::TableViewCell* cell) override;

private:
    void buildFrame();
    void buildCard(tern::TableViewCell* cell, int row);
    void fillCard(tern::TableViewCell* cell, int row);

    ZoCallback back_;
    tern::TableView* table_ = nullptr;
};
