#pragma once
// The hero selection, a sub-screen of the hub: one card per hero in a sideways list, where the player
// chooses an owned hero, buys one not owned yet, or opens a hero's level-up screen.

#include "engine/scene/Layer.h"
#include "engine/widgets/TableView.h"
#include "platform/InventoryService.h"

class MainScene;

class RoleSelectLayer : public tern::Layer, public tern::TableViewDataSource, public tern::TableViewDelegate {
public:
    // The level-up screen, a child of this screen.
    static constexpr int kUpgradeTag = 101;
    static constexpr int kHeroCards = 3;
    // The heroes and one card promising more.
    static constexpr int kCellCount = 4;

    // Children of a card, by tag.
    enum CardTag {
        kCardBackground = 101,
        kCardSelectFrame = 102,
        kCardRay = 103,
        kCardNamePlate = 104,
        kCardName = 105,
        kCardMaxLevel = 106,
        kCardLevel = 107,
        kCardLevelBar = 108,
        kCardLevelBarBack = 109,
        kCardFigure = 110,
        kCardSkillIcon = 111,
        kCardSkillDesc = 112,
        kCardTick = 113,
        kCardButton = 114,
        kCardMenu = 115,
    };

    static RoleSelectLayer* nodeWithTheGame(MainScene* hub);
    using tern::Layer::init;
    bool initWithTheGame(MainScene* hub);

    // Follows a purchase: the cards, and the level-up screen when it is open.
    void updateControls();
    void menuBuyCallback(int hero);
    void menuBackCallback();
    void onExit() override;

    tern::Size cellSizeForTable(tern::TableView*) override { return tern::Size(176, 329); }
    tern::TableViewCell* tableCellAtIndex(tern::TableView* table, size_t idx) override;
    size_t numberOfCellsInTableView(tern::TableView*) override { return kCellCount; }
    void tableCellTouched(tern::TableView* table, tern::TableViewCell* cell) override;

    tern::TableView* getTableView() const { return table_; }
    MainScene* getMainScene() const { return hub_; }
    void describe(tern::NodeDescription& description) const override;

private:
    void fillCard(tern::TableViewCell* cell, int index);
    void fillHeroCard(tern::TableViewCell* cell, int hero);
    void rebuildButton(tern::TableViewCell* cell, int hero, int level);
    void buyHero(int hero);
    void selectHero(int hero);
    void addPurchase(const std::string& itemId, const std::string& text, const ScreenCharge& charge);

    MainScene* hub_ = nullptr;
    tern::TableView* table_ = nullptr;
    // The hero being bought: it becomes the selected hero once the inventory holds it.
    int heroBeingBought_ = -1;
};
