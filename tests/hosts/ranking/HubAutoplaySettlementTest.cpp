// The autoplay's hands on the hub meet the week's settlement: they wait for it to show, confirm the list
// and take each reward card, as a player does, and the rewards are paid once.
#include <gtest/gtest.h>

#include <ctime>

#include "hosts/runner/HubAutoplay.h"
#include "tests/ui/screens/RankingScreensEnv.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/SettleRewardLayer.h"

namespace {

class HubAutoplaySettlementTest : public RankingScreensEnv {
protected:
    // The hub on the `weeks`-th Saturday after 26 December 2026, and the settlement of the week before
    // as the server sends it that morning.
    void openHubWithSettlement(int weeks, int scoreRank, int fortuneRank) {
        std::tm saturday{};
        saturday.tm_year = 2026 - 1900;
        saturday.tm_mon = 11;
        saturday.tm_mday = 26 + 7 * weeks;
        saturday.tm_hour = 10;
        saturday.tm_isdst = -1;
        const std::time_t now = std::mktime(&saturday);
        ZoTime::setClock([now] { return now; });
        char date[32];
        std::strftime(date, sizeof date, "%Y-%m-%d 00:00:00", &saturday);
        hub_ = MainScene::create();
        ASSERT_NE(hub_, nullptr);
        hub_->setTag(MainScene::kHubSceneTag);
        tern::Director::getInstance()->replaceScene(hub_);
        frames(2);
        const std::string reply = "{\"date\":\"" + std::string(date) +
                                  "\",\"rank\":[{\"node\":1001,\"index\":" + std::to_string(scoreRank) +
                                  "},{\"node\":1002,\"index\":" + std::to_string(fortuneRank) +
                                  "}],\"rank_2\":[]}";
        hub_->getMainLayer()->onGetSettleTopCallback(nullptr, nettest::makeReply(reply).get());
    }

    // Frames with the autoplay's hands until the settlement has come and gone; the taps they made on it,
    // or -1 when it never came or never went.
    long playUntilSettled(int limit) {
        long taps = 0;
        bool seen = false;
        for (int frame = 1; frame <= limit; ++frame) {
            frames(1);
            const bool open = hub_->getChildByTag(MainScene::kSettleRewardTag) != nullptr;
            if (hands_.afterFrame() && open) ++taps;
            seen = seen || open;
            if (seen && !hub_->getChildByTag(MainScene::kSettleRewardTag)) return taps;
        }
        return -1;
    }

    MainScene* hub_ = nullptr;
    HubAutoplay hands_;
};

TEST_F(HubAutoplaySettlementTest, TheHandsConfirmAndTakeEachCard) {
    const struct {
        int scoreRank;
        int fortuneRank;
        long taps;     // the list's confirm, and one receive per card
        int diamonds;  // place 2 pays 80, places 11-15 pay 30, places 7-10 pay 40, no place pays nothing
    } cases[] = {{2, 12, 3, 110}, {0, 7, 2, 40}, {0, 0, 1, 0}};
    int weeks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scoreRank) + ", " + std::to_string(c.fortuneRank));
        openHubWithSettlement(weeks++, c.scoreRank, c.fortuneRank);
        const int before = diamonds();
        EXPECT_EQ(playUntilSettled(600), c.taps) << "the settlement opened and the hands closed it";
        EXPECT_EQ(diamonds() - before, c.diamonds);
        EXPECT_TRUE(hub_->getMainLayer()->isVisible());
        EXPECT_EQ(hub_->getMainLayer()->getSettleState(), SettleWatch::kIdle);
    }
}

}  // namespace
