#pragma once
// The skill upgrade screen, opened from the hub: the automatic attack's level (0 to 10, the balance of
// its good), how long the attack lasts now and at the next level, and the button that buys the next
// level with diamonds. At most one is open.

#include <array>

#include "game/model/ParamTables.h"
#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

namespace tern {
class LabelTTF;
class Sprite;
}  // namespace tern
class MainLayer;
class ZoButton;

class SkillUpgradeLayer : public ZoDialog, public CurrentInstance<SkillUpgradeLayer> {
public:
    static constexpr const char* kSkillGood = "itemid_good_skill_0";
    static constexpr int kMaxLevel = paramtables::kMaxSkillLevel;

    static SkillUpgradeLayer* createWithGame(MainLayer* hub);
    using ZoDialog::init;
    bool initWithGame(MainLayer* hub);

    static SkillUpgradeLayer* getCurSkillUpgradeLayer() { return current(); }

    // Follows a purchase of the skill's good: the level the inventory now holds.
    void updateControls();
    // Shows the first `level` pips.
    void setSkillLever(int level);
    void createBuyBtn();
    void menuOnBuyUpgrade();
    void menuOnback();

    MainLayer* getMainLayer() const { return hub_; }
    int getLevel() const { return level_; }
    ZoButton* getBuyButton() const { return buyButton_; }
    tern::Sprite* getPip(int index) const { return pips_[index]; }
    tern::LabelTTF* getDurationLabel() const { return duration_; }
    tern::LabelTTF* getCaptionLabel() const { return caption_; }
    tern::LabelTTF* getNextDurationLabel() const { return nextDuration_; }
    void describe(tern::NodeDescription& description) const override;

private:
    void buildFrame();
    void buildPips();
    void buildTexts();
    ZoButton* getBuyBtn(int level);

    MainLayer* hub_ = nullptr;
    int level_ = 0;
    ZoButton* buyButton_ = nullptr;
    std::array<tern::Sprite*, kMaxLevel> pips_{};
    tern::LabelTTF* duration_ = nullptr;
    tern::LabelTTF* caption_ = nullptr;
    tern::LabelTTF* nextDuration_ = nullptr;
};
