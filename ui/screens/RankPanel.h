#pragma once
// The hub's ranking panel: the two board tabs, the player's own row (place, value, hero head, level and
// nick), the week's top 30 list or the no-connection picture, the settings and help buttons, and the
// countdown to the week's settlement. The hub decides which board shows; the panel shows it.

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/screens/RankTableDataSrc.h"

namespace tern {
class LabelBMFont;
class LabelTTF;
class MenuItem;
class Sprite;
class TableView;
}  // namespace tern
class MainLayer;

class ZoButton;

class RankPanel : public tern::Node {
public:
    static constexpr int kTableRows = 30;
    // What the panel's buttons do; an action left empty makes its button do nothing.
    struct Actions {
        std::function<void()> heroTab;
        std::function<void()> fortuneTab;
        std::function<void()> ownInfo;
        std::function<void()> settings;
        std::function<void()> help;
        std::function<void()> rules;
    };

    static RankPanel* create(MainLayer* hub, Actions actions) {
        return tern::createObject<RankPanel>(hub, std::move(actions));
    }
    using tern::Node::init;
    bool init(MainLayer* hub, const Actions& actions);
    ~RankPanel() override;

    // Marks the tab of the board shown (0 the score board, 1 the fortune board).
    void selectTab(int rankType);
    // The own row for the board: rank and value, with the profile's hero, level and nick.
    void updateSelfInfo(int rankType);
    // The list when the server has sent the boards, else the no-connection picture.
    void updateRankTableView();

    RankTableDataSrc* getDataSource() const { return dataSource_.get(); }
    tern::TableView* getTable() const { return table_; }
    tern::Sprite* getNoConnect() const { return noConnect_; }
    tern::LabelBMFont* getRankLabel() const { return rankLabel_; }
    tern::LabelBMFont* getValueLabel() const { return valueLabel_; }
    tern::Sprite* getRankedPicture() const { return rankedPicture_; }
    tern::LabelTTF* getNickLabel() const { return nickLabel_; }
    tern::LabelTTF* getLevelLabel() const { return levelLabel_; }
    tern::Sprite* getHead() const { return head_; }
    tern::LabelTTF* getCountdown() const { return countdown_; }
    ZoButton* getTab(int rankType) const { return tabs_[rankType]; }
    ZoButton* getSettingButton() const { return settingButton_; }
    ZoButton* getHelpButton() const { return helpButton_; }
    tern::MenuItem* getSelfRow() const { return selfRow_; }
    tern::MenuItem* getCountdownItem() const { return countdownItem_; }

    void describe(tern::NodeDescription& description) const override;

private:
    void addFrame(const Actions& actions);
    void addTabs(const Actions& actions);
    void addSelfRow(const Actions& actions);
    void addTable(MainLayer* hub);
    void addCountdown(const Actions& actions);
    static ZoButton* button(const char* frame, const std::function<void()>& action);

    tern::RefPtr<RankTableDataSrc> dataSource_;
    tern::TableView* table_ = nullptr;
    tern::Node* menu_ = nullptr;
    ZoButton* tabs_[2] = {nullptr, nullptr};
    ZoButton* settingButton_ = nullptr;
    ZoButton* helpButton_ = nullptr;
    tern::MenuItem* selfRow_ = nullptr;
    tern::MenuItem* countdownItem_ = nullptr;
    tern::Sprite* noConnect_ = nullptr;
    tern::Sprite* head_ = nullptr;
    tern::Sprite* rankedPicture_ = nullptr;
    tern::LabelTTF* levelLabel_ = nullptr;
    tern::LabelTTF* nickLabel_ = nullptr;
    tern::LabelBMFont* valueLabel_ = nullptr;
    tern::LabelBMFont* rankLabel_ = nullptr;
    tern::LabelTTF* countdown_ = nullptr;
};
