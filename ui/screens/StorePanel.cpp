/*
 * Builds the shop panel: frame pictures, the goods list and the back button. The panel owns the
 * data source, while the list uses it through plain pointers. Buy taps go past the panel to the
 * hub's menuBuyCallback.
 */
#include "ui/screens/StorePanel.h"

#include "engine/input/Menu.h"
#include "engine/widgets/TableView.h"
#include "ui/screens/HubList.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/StoreTableDataSrc.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/ZoButton.h"

StorePanel::~StorePanel() {
    // Runs before the members go, so dataSource_ still exists while the list is detached from it.
    HubList::detach(table_);
}

bool StorePanel::init(MainLayer* hub, std::function<void()> back) {
    DialogParts::addPanel(this, "draw_bg_1.png", tern::Size(366, 375), tern::Point(21, 25), 0,
                          tern::Point(0, 0));
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(360, 50), tern::Point(25, 363), 0,
                          tern::Point(0, 0));
    DialogParts::addPicture(this, "text_tool_sel.png", tern::Point(200, 388), 1);

    dataSource_ = StoreTableDataSrc::create(hub, &MainLayer::menuBuyCallback);
    if (!dataSource_) return false;
    // One object serves as both data source and delegate.
    table_ = HubList::add(this, dataSource_.get(), dataSource_.get());

    backButton_ = ZoButton::create("btn_ui_back.png", [back = std::move(back)](tern::Ref*) {
        // Calling an empty std::function would throw, so a missing handler makes the tap do
        // nothing.
        if (back) back();
    });
    if (backButton_) {
        backButton_->setAnchorPoint(tern::Point(0, 0));
        backButton_->setPosition(8, 419);
        tern::Menu* menu = tern::Menu::create(backButton_);
        menu->setPosition(0, 0);
        addChild(menu, 2);
    }
    return true;
}

void StorePanel::updateStoreTableView() {
    // Must cover the same rows as StoreTableDataSrc::kGoodCount.
    for (size_t row = 0; row < kGoodRows; ++row) table_->updateCellAtIndex(row);
}

void StorePanel::reloadData() {
    table_->reloadData();
}

void StorePanel::describe(tern::NodeDescription& description) const {
    tern::Node::describe(description);
    description.kind = "StorePanel";
}
