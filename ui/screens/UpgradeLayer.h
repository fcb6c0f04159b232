#pragma once
// The level-up screen of one hero, over the hero selection: what the hero has at its level against the
// top level, what the next level improves, and the button that buys it. At most one is open.

#include <array>

#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

namespace tern {
class LabelTTF;
class Sprite;
}  // namespace tern
class MainScene;
class ZoButton;
class ZoHealthBar;
class ZoScaleBar;

class UpgradeLayer : public ZoDialog, public CurrentInstance<UpgradeLayer> {
public:
    static constexpr int kAttributeRows = 9;
    static constexpr int kBarRows = 5;
    static constexpr int kNextRows = 3;

    static UpgradeLayer* nodeWithTheGame(MainScene* hub, int hero);
    using ZoDialog::init;
    bool initWithTheGame(MainScene* hub, int hero);

    static UpgradeLayer* getCurUpgradeLayer() { return current(); }

    // Follows a purchase: the button and the attributes at the level the inventory now holds.
    void updateControls();
    void createBuyBtn();
    void updateInfo();
    void menuOnBuyCB();
    void menuOnBackCB();
    void showUpgradeAni();

    MainScene* getMainScene() const { return hub_; }
    int getHero() const { return hero_; }
    int getLevel() const { return level_; }
    ZoButton* getBuyButton() const { return buyButton_; }
    tern::LabelTTF* getAttributeValue(int row) const { return values_[row]; }
    ZoHealthBar* getAttributeBar(int row) const { return bars_[row]; }
    tern::LabelTTF* getNextCaption(int row) const { return nextCaptions_[row]; }
    tern::LabelTTF* getNextValue(int row) const { return nextValues_[row]; }
    tern::Node* getMaxLevelNote() const { return maxNote_; }
    tern::LabelTTF* getNextTitle() const { return nextTitle_; }
    ZoScaleBar* getHealthRow() const { return health_.get(); }
    void describe(tern::NodeDescription& description) const override;

private:
    void buildFrame();
    void buildFigure();
    void buildAttributes();
    void buildBonusBox();
    void buildNextLevel();
    void buildHealthRow();
    void fillAttributes();
    void fillNextLevel();
    tern::LabelTTF* addLabel(const std::string& content, float size, const tern::Point& at,
                             const tern::Color3B& color, const tern::Point& anchor);
    void close();

    MainScene* hub_ = nullptr;
    int hero_ = 0;
    int level_ = 0;
    int maxLevel_ = 0;
    ZoButton* buyButton_ = nullptr;
    tern::RefPtr<ZoScaleBar> health_;
    tern::LabelTTF* levelLabel_ = nullptr;
    std::array<tern::LabelTTF*, kAttributeRows> captions_{};
    std::array<tern::LabelTTF*, kAttributeRows> values_{};
    std::array<ZoHealthBar*, kBarRows> bars_{};
    std::array<tern::LabelTTF*, kNextRows> nextCaptions_{};
    std::array<tern::LabelTTF*, kNextRows> nextValues_{};
    std::array<tern::Sprite*, kNextRows> nextIcons_{};
    tern::LabelTTF* nextTitle_ = nullptr;
    tern::Node* maxNote_ = nullptr;
    tern::Sprite* flash_ = nullptr;
    bool closed_ = false;
};
