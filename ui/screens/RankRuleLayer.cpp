/*
 * Lays out the whole rules dialog in init: the panels and the title, the back button, one reward
 * row for each band and the rule text. The bands and positions are fixed here, while the reward
 * amounts come from ParamManager and the text from ResMgr. Nothing is refreshed later, so the
 * dialog shows the values read when it was opened.
 */
#include "ui/screens/RankRuleLayer.h"

#include <algorithm>
#include <string>

#include "data/GameUtils.h"
#include "data/ParamManager.h"
#include "data/ResMgr.h"
#include "data/ToolsUtil.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/ZoButton.h"

namespace {

// The first three places show their cup; the others their range of places as text.
constexpr int kCupBands = 3;

}  // namespace

// The bands run upwards without gaps or overlaps from 1 to 30. The first three must stay single
// places, since a cup row shows only firstRank. kBandCount has to match the entries: with too few,
// the remaining bands would be filled with zeros.
const RankRuleLayer::RewardBand RankRuleLayer::kRewardBands[kBandCount] = {
    {1, 1}, {2, 2}, {3, 3}, {4, 6}, {7, 10}, {11, 15}, {16, 20}, {21, 25}, {26, 30},
};

bool RankRuleLayer::init() {
    if (!ZoDialog::init(ZoCallback(), false)) return false;
    setPosition(0, 0);
    DialogParts::addPanel(this, "draw_bg_2.png", tern::Size(573, 333), tern::Point(400, 227), 0);
    DialogParts::addPanel(this, "draw_round_1.png", tern::Size(292, 282), tern::Point(279, 228), 0);
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(572, 46), tern::Point(400, 396), 0);
    DialogParts::addPicture(this, "text_rank_rule.png", tern::Point(400, 396), 0);
    DialogParts::addPicture(this, "rank_rule_line.png", tern::Point(283, 225), 0);
    if (ZoButton* back = ZoButton::create("btn_ui_back.png", [this](tern::Ref*) { menuBackCallback(); })) {
        back->setPosition(142, 395);
        addChild(back, 1);
    }
    for (int row = 0; row < kBandCount; ++row) addRewardRow(row);
    addRuleText();
    setKeypadEnabled(true);
    return true;
}

// The rows close up a little after the three cup rows, which stand taller.
void RankRuleLayer::addRewardRow(int row) {
    const RewardBand& band = kRewardBands[row];
    // The extra 6 points add up over the first three rows and then stay at 18. Rows 0 to 3 stand
    // at 340, 307, 274 and 241, 33 apart; from there the step is 27, which puts row 8 at 106.
    const tern::Point at(200, 340.0f - 27.0f * row - 6.0f * std::min(row, kCupBands));
    if (row < kCupBands) {
        if (tern::Sprite* cup =
                DialogParts::addPicture(this, "cup_" + std::to_string(band.firstRank) + ".png", at, 1))
            cup->setScale(0.5f);
        // The number lies over the cup at a higher order, and it still names the place if the
        // cup's picture is missing.
        tern::LabelBMFont* place =
            tern::LabelBMFont::create(std::to_string(band.firstRank), "fonts/number.fnt");
        place->setScale(0.5f);
        place->setPosition(at);
        addChild(place, 2);
    } else {
        tern::LabelTTF* places = tern::LabelTTF::create(
            std::to_string(band.firstRank) + "-" + std::to_string(band.lastRank), "Marker Felt", 14);
        places->setColor(tern::Color3B(255, 246, 0));
        places->setPosition(at);
        addChild(places, 1);
    }
    // The reward of the band's first place stands for the whole band, so the row 4-6 shows what
    // place 4 wins.
    tern::LabelBMFont* reward = tern::LabelBMFont::create(
        std::to_string(ParamManager::getSettleReward(band.firstRank)), "fonts/number2.fnt");
    // Anchored at the right edge, amounts of different lengths all end at x 319, just left of the
    // diamond at 341.
    reward->setAnchorPoint(tern::Point(1, 0.5f));
    reward->setScale(0.7f);
    reward->setPosition(at.x + 119, at.y);
    addChild(reward, 1);
    if (tern::Sprite* diamond =
            DialogParts::addPicture(this, "icon_diamond.png", tern::Point(at.x + 141, at.y), 1))
        diamond->setScale(0.5f);
}

// The text table keeps the rules on one line, with a backslash and an n where a line ends.
void RankRuleLayer::addRuleText() {
    std::string text = ResMgr::getInstance()->getString("rank_rule_info");
    ToolsUtil::stringFindReplace(text, "\\n", "\n");
    tern::LabelTTF* rules = tern::LabelTTF::create(text, "Marker Felt", 15, tern::Size(230, 245),
                                                   tern::TextHAlignment::Left, tern::TextVAlignment::Top);
    rules->setColor(tern::Color3B(80, 0, 200));
    rules->setPosition(546, 240);
    addChild(rules, 1);
}

void RankRuleLayer::menuBackCallback() {
    // Removal may drop the last reference to the layer while this method is still running, so keep
    // holds one until it returns.
    tern::RefPtr<RankRuleLayer> keep(this);
    stopBeingCurrent();
    getRemoved();
}

void RankRuleLayer::describe(tern::NodeDescription& description) const {
    ZoDialog::describe(description);
    description.kind = "RankRuleLayer";
}
