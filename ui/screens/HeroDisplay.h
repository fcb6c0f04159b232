#pragma once
// The chosen hero on the hub: its figure, the button that opens the hero selection, and the gold and
// score bonuses its level gives.

#include <functional>

#include "engine/scene/Node.h"

namespace tern {
class LabelTTF;
class Sprite;
}  // namespace tern
class ZoButton;

class HeroDisplay : public tern::Node {
public:
    static constexpr float kFrameSeconds = 0.1f;

    // `onChangeHero` is what the change-hero button does (none: the button shows but does nothing).
    static HeroDisplay* create(std::function<void()> onChangeHero) {
        return tern::createObject<HeroDisplay>(std::move(onChangeHero));
    }
    using tern::Node::init;
    bool init(std::function<void()> onChangeHero);

    // The figure shows the profile's hero, looping its one waiting frame.
    void updateRoleAnim();
    void initRoleExtInfo();
    // The bonuses of the profile's hero at its level, as "+N%".
    void updateRoleExtInfo();

    tern::Sprite* getFigure() const { return figure_; }
    ZoButton* getChangeButton() const { return changeButton_; }
    tern::LabelTTF* getGoldBonusLabel() const { return goldBonus_; }
    tern::LabelTTF* getScoreBonusLabel() const { return scoreBonus_; }

    void describe(tern::NodeDescription& description) const override;

private:
    tern::Sprite* figure_ = nullptr;
    ZoButton* changeButton_ = nullptr;
    tern::LabelTTF* goldBonus_ = nullptr;
    tern::LabelTTF* scoreBonus_ = nullptr;
};
