#pragma once
// The ranking rules: what each band of places on either board wins at the week's settlement, and how
// the week is ranked. The hub opens it from its ranking panel; its back button (or the hub's back key)
// closes it. At most one is open.

#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

class RankRuleLayer : public ZoDialog, public CurrentInstance<RankRuleLayer> {
public:
    // A band of places that win the same reward.
    struct RewardBand {
        int firstRank;
        int lastRank;
    };
    static constexpr int kBandCount = 9;
    static const RewardBand kRewardBands[kBandCount];

    // The rules close only by their button (or the hub's back key), never by a touch outside.
    static RankRuleLayer* create() { return tern::createObject<RankRuleLayer>(); }
    using ZoDialog::init;
    bool init() override;

    // The back button; the hub's back key closes the rules through it as well.
    void menuBackCallback();

    static RankRuleLayer* getCurRankRuleLayer() { return current(); }
    void describe(tern::NodeDescription& description) const override;

private:
    void addRewardRow(int row);
    void addRuleText();
};
