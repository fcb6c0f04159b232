#pragma once
// The seven-day login reward: the calendar of the week's rewards with today's card highlighted and the
// days already passed marked as received. The hub decides which day it is; taking the reward credits
// it and closes the dialog, which has no other way out.
//
// The credit and the record that today's reward was taken are one inventory transaction, so the
// reward is given exactly once per day whatever happens to the process: a second dialog for the same
// day (after the game was killed with this one still open) gives nothing more once it has been taken.

#include <string>

#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

class ZoButton;

struct DailyReward {
    int day;
    bool goods;  // a good rather than a currency: the card shows a count badge
    const char* picture;
    const char* itemId;
    int amount;
};

class UserDataManager;

class DailyRewardLayer : public ZoDialog, public CurrentInstance<DailyRewardLayer> {
public:
    static constexpr int kDayCount = 7;
    // The inventory entry that holds the latest date paid (year × 1000 + day of the year), and the one
    // that holds the reward day that date paid; both are written with the reward.
    static constexpr const char* kClaimLedger = "ledger_daily_reward";
    static constexpr const char* kDayLedger = "ledger_daily_reward_day";

    // Day 1 to kDayCount.
    static const DailyReward& getReward(int day);
    // Whether the reward of that date is the latest one taken.
    static bool isTaken(int year, int dayOfYear);
    // The reward day due on (year, dayOfYear) after the dates paid; 0 when nothing is due (that date or
    // a later one was paid). A reward taken before the day's ledger existed has its day in the profile.
    static int dueDay(const UserDataManager& profile, int year, int dayOfYear);

    // `taken` runs on the hub layer after the reward was credited, so its balances show it.
    // The dialog is for today's date and the reward day `day` (1 to 7).
    template <typename T>
    static DailyRewardLayer* create(T* hubLayer, ZoMethod<T> taken, int day) {
        return create(ZoCallback(hubLayer, taken), day);
    }
    static DailyRewardLayer* create(ZoCallback taken, int day);
    ~DailyRewardLayer() override;
    using ZoDialog::init;
    bool init(ZoCallback taken, int day);

    // Takes today's reward and closes the dialog.
    void menuGetRewardCallback();

    int getDay() const { return day_; }
    ZoButton* getTakeButton() const { return takeButton_; }
    static DailyRewardLayer* getCurDailyRewardLayer() { return current(); }
    void describe(tern::NodeDescription& description) const override;

private:
    void buildFrame();
    void addCard(int day);

    ZoCallback taken_;
    int day_ = 1;
    int year_ = 0;
    int dayOfYear_ = 0;
    ZoButton* takeButton_ = nullptr;
    bool closed_ = false;
};
