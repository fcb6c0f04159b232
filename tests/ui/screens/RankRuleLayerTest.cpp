// The ranking rules: the reward of every band of places, the rule text in lines, and closing.
#include <gtest/gtest.h>

#include "data/ParamManager.h"
#include "tests/ui/screens/RankingScreensEnv.h"
#include "ui/screens/RankRuleLayer.h"

namespace {

class RankRuleLayerTest : public RankingScreensEnv {};

TEST_F(RankRuleLayerTest, ListsTheRewardOfEveryBandOfPlaces) {
    RankRuleLayer* rules = RankRuleLayer::create();
    ASSERT_NE(rules, nullptr);
    scene_->addChild(rules, 5);
    // The first three places show their number over a cup; the reward labels use their own font.
    std::vector<std::string> places;
    std::vector<std::string> rewards;
    // Bitmap-font labels are told apart by anchor alone: those anchored at the middle of their
    // right edge are rewards, and the rest are the numbers of places. Both lists keep the order of
    // the children, which the comparisons below rely on.
    for (const tern::Node* child : rules->getChildren()) {
        auto* label = dynamic_cast<const tern::LabelBMFont*>(child);
        if (!label) continue;
        (label->getAnchorPoint() == tern::Point(1, 0.5f) ? rewards : places).push_back(label->getString());
    }
    EXPECT_EQ(places, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(rewards, (std::vector<std::string>{"100", "80", "60", "50", "40", "30", "20", "15", "10"}));
    std::vector<std::string> ranges;
    // The length limit keeps longer texts that happen to hold a hyphen out of the list: "4-6" has
    // 3 characters and "11-15" has 5.
    for (const std::string& text : textsOf<tern::LabelTTF>(rules))
        if (text.find('-') != std::string::npos && text.size() <= 5) ranges.push_back(text);
    EXPECT_EQ(ranges, (std::vector<std::string>{"4-6", "7-10", "11-15", "16-20", "21-25", "26-30"}));
    // The shown reward of a row is held against what the settlement would pay for each place in
    // that row's band. Row 3, for instance, shows "4-6" and "50", so places 4, 5 and 6 must each
    // pay 50.
    for (int row = 0; row < RankRuleLayer::kBandCount; ++row) {
        const RankRuleLayer::RewardBand band = RankRuleLayer::kRewardBands[row];
        for (int rank = band.firstRank; rank <= band.lastRank; ++rank)
            EXPECT_EQ(ParamManager::getSettleReward(rank), std::stoi(rewards[row])) << "place " << rank;
    }
}

TEST_F(RankRuleLayerTest, TheRuleTextBreaksWhereTheTextTableSaysAndTheBackButtonCloses) {
    RankRuleLayer* rules = RankRuleLayer::create();
    scene_->addChild(rules, 5);
    EXPECT_EQ(RankRuleLayer::getCurRankRuleLayer(), rules);
    const tern::LabelTTF* text = nullptr;
    // The rule text has no tag to find it by, so it is picked out as the label longer than 40
    // bytes; if several were that long, the last would be taken.
    for (const tern::Node* child : rules->getChildren())
        if (auto* label = dynamic_cast<const tern::LabelTTF*>(child); label && label->getString().size() > 40)
            text = label;
    ASSERT_NE(text, nullptr);
    // The first search is for a backslash followed by the letter n, the second for a real line
    // break. Both are needed, since a text without any breaks would pass the first alone.
    EXPECT_EQ(text->getString().find("\\n"), std::string::npos);
    EXPECT_NE(text->getString().find('\n'), std::string::npos);

    tap(tern::Point(142, 395));
    // No frame is run after the tap, so the layer has to leave its parent while the touch itself
    // is handled.
    EXPECT_EQ(rules->getParent(), nullptr);
    EXPECT_EQ(RankRuleLayer::getCurRankRuleLayer(), nullptr);
}

}  // namespace
