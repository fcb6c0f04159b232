#pragma once
// The hub's item-shop panel: its frame and title, the list of the seven goods and the back button that
// returns to the ranking panel.

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/screens/StoreTableDataSrc.h"

namespace tern {
class TableView;
}
class MainLayer;

class ZoButton;

class StorePanel : public tern::Node {
public:
    static constexpr int kGoodRows = 7;

    static StorePanel* create(MainLayer* hub, std::function<void()> back) {
        return tern::createObject<StorePanel>(hub, std::move(back));
    }
    using tern::Node::init;
    bool init(MainLayer* hub, std::function<void()> back);
    ~StorePanel() override;

    // Rebuilds rows 0 to 6 from the inventory.
    void updateStoreTableView();
    // Asks the list again for everything.
    void reloadData();

    StoreTableDataSrc* getDataSource() const { return dataSource_.get(); }
    tern::TableView* getTable() const { return table_; }
    ZoButton* getBackButton() const { return backButton_; }

    void describe(tern::NodeDescription& description) const override;

private:
    tern::RefPtr<StoreTableDataSrc> dataSource_;
    tern::TableView* table_ = nullptr;
    ZoButton* backButton_ = nullptr;
};
