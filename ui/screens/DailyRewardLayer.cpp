/*
 * Builds the week of reward cards and pays the reward of one day through the inventory. The static
 * queries read the two ledgers: dueDay works out which day a date is owed, and isTaken tells
 * whether a date is the latest one paid. A dialog fixes its day and date in init, and its take
 * button leads to menuGetRewardCallback, which hands the date stamp, the amount and the day to the
 * inventory as one change. The next dueDay reads back what that change wrote. Whatever the
 * inventory answers, the callback runs and the dialog then goes away.
 */
#include "ui/screens/DailyRewardLayer.h"

#include <cstdio>
#include <string>

#include "data/GameUtils.h"
#include "data/ResMgr.h"
#include "data/UserDataManager.h"
#include "data/ZoTime.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "platform/InventoryService.h"
#include "ui/run/DialogParts.h"
#include "ui/screens/LoginCalendar.h"
#include "ui/widgets/ZoButton.h"
#include "ui/widgets/ZoLable.h"

namespace {

constexpr const char* kSheet = "ui/rewardui.plist";

// Sorted by day without gaps, because getReward finds day n at index n - 1. The amount here is
// both what the badge of a goods card shows and what is credited.
const DailyReward kRewards[DailyRewardLayer::kDayCount] = {
    {1, false, "reward_icon_1.png", "itemid_currency_goldcoin", 500},
    {2, true, "store_item_dash.png", "itemid_good_sprint", 2},
    {3, false, "reward_icon_3.png", "itemid_currency_goldcoin", 800},
    {4, true, "random_gold_add.png", "itemid_good_double_gold", 2},
    {5, false, "reward_icon_5.png", "itemid_currency_goldcoin", 1500},
    {6, true, "store_item_fight.png", "itemid_good_fight", 2},
    {7, false, "reward_icon_7.png", "itemid_currency_diamond", 30},
};

// Where each day's card has its bottom-left corner: four on the upper row, three below.
const tern::Point kCardCorners[DailyRewardLayer::kDayCount] = {
    {160, 200}, {285, 200}, {410, 200}, {535, 200}, {220, 77}, {345, 77}, {470, 77},
};

// One number per calendar date, for the ledger of rewards taken.
int dateStamp(int year, int dayOfYear) {
    // Day 45 of 2024 gives 2024045. A day of the year has at most three digits, so a later date
    // has a larger stamp, and dueDay can split a stamp again with / 1000 and % 1000.
    return year * 1000 + dayOfYear;
}

std::string numbered(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

}  // namespace

// Does not check its argument: day must be 1 to kDayCount. init brings the dialog's own day into
// that range before any card is built.
const DailyReward& DailyRewardLayer::getReward(int day) {
    return kRewards[day - 1];
}

bool DailyRewardLayer::isTaken(int year, int dayOfYear) {
    // Compares for equality, so once a later date has been paid this answers false for the earlier
    // ones.
    return InventoryService::getInstance()->getItemBalance(kClaimLedger) == dateStamp(year, dayOfYear);
}

int DailyRewardLayer::dueDay(const UserDataManager& profile, int year, int dayOfYear) {
    InventoryService* inventory = InventoryService::getInstance();
    const int paid = inventory->getItemBalance(kClaimLedger);
    int paidDay = inventory->getItemBalance(kDayLedger);
    // Reward days start at 1, so 0 means that no day is recorded. The profile's day is used only
    // if the profile's last login is the very date that was paid; otherwise it would belong to
    // some other date.
    if (paidDay == 0 && paid == dateStamp(profile.getLastLoginYear(), profile.getLastLoginDay()))
        paidDay = profile.getRewardDay();
    // With 2024045 in the ledger and day 3 beside it, the calendar gets 2024, 45 and 3, followed
    // by the date asked about. An empty ledger passes year 0 and day 0.
    return LoginCalendar::rewardDayFor(paid / 1000, paid % 1000, paidDay, year, dayOfYear);
}

DailyRewardLayer::~DailyRewardLayer() {
    // Counterpart of the load in init.
    tern::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

DailyRewardLayer* DailyRewardLayer::create(ZoCallback taken, int day) {
    return tern::createObject<DailyRewardLayer>(std::move(taken), day);
}

bool DailyRewardLayer::init(ZoCallback taken, int day) {
    if (!ZoDialog::init(ZoCallback(), false)) return false;
    if (day < 1 || day > kDayCount) {
        tern::log(tern::LogLevel::Warning, "daily reward: day %d is not in the week's 1 to %d; showing day 1",
                  day, kDayCount);
        day = 1;
    }
    taken_ = std::move(taken);
    day_ = day;
    // The date is read once, here. A dialog opened on day 45 and tapped after midnight still
    // claims the stamp of day 45, which matches the reward day it was opened for.
    year_ = ZoTime::getCurYear();
    dayOfYear_ = ZoTime::getCurDayInYear();
    // Loaded before the frame and the cards are built, since their pictures are looked up by name.
    tern::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    buildFrame();
    for (int d = 1; d <= kDayCount; ++d) addCard(d);
    return true;
}

void DailyRewardLayer::buildFrame() {
    DialogParts::addPanel(this, "draw_bg_2.png", tern::Size(506, 319), tern::Point(147, 21), 0,
                          tern::Point(0, 0));
    DialogParts::addPanel(this, "draw_round_2.png", tern::Size(477, 256), tern::Point(400, 204), 0);
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(506, 48), tern::Point(146, 333), 0,
                          tern::Point(0, 0));
    DialogParts::addPicture(this, "title_ribbon.png", tern::Point(400, 361), 1);
    DialogParts::addPicture(this, "reward_title.png", tern::Point(400, 361), 2);
    takeButton_ = GameUtils::createNormalBtn(
        "draw_btn_1.png", [this](tern::Ref*) { menuGetRewardCallback(); }, true, tern::Size(155, 47),
        "text_get_reward.png");
    if (!takeButton_) return;
    // Anchored at its corner, so the position below is the button's bottom-left and not its
    // centre.
    takeButton_->setAnchorPoint(tern::Point(0, 0));
    takeButton_->setPosition(332, 30);
    addChild(takeButton_, 1);
}

void DailyRewardLayer::addCard(int day) {
    const DailyReward& reward = getReward(day);
    // The label, picture and badge below are children of the card, so their positions count from
    // the card's corner and stay the same for all seven days.
    tern::Sprite* card =
        DialogParts::addPicture(this, day == day_ ? "reward_item_bg_cur.png" : "reward_item_bg.png",
                                kCardCorners[day - 1], 1, tern::Point(0, 0));
    if (!card) return;
    tern::LabelTTF* title = tern::LabelTTF::create(
        ResMgr::getInstance()->getString(numbered("reward_title_%d", day)), "Marker Felt", 14);
    title->setColor(tern::Color3B(0, 0, 0));
    title->setPosition(55, 105);
    card->addChild(title, 1);
    DialogParts::addPicture(card, reward.picture, tern::Point(52, 52), 1);
    if (reward.goods) {
        ZoLable* count = ZoLable::node(tern::Sprite::createWithSpriteFrameName("amount_tip_bg.png"),
                                       std::to_string(reward.amount));
        count->setPosition(80, 22);
        card->addChild(count, 2);
    }
    // The stamp lies over the card from its corner, so the cards beside it stay clear.
    if (day < day_) {
        DialogParts::addPicture(card, "reward_have received.png", tern::Point(0, 0), 3, tern::Point(0, 0));
    }
}

// The dialog closes at the first take; the ledger pays only a date later than the latest one paid, so
// a second dialog for the same date (the game was killed before this one closed) or a clock set back
// pays nothing.
void DailyRewardLayer::menuGetRewardCallback() {
    // Set before anything else happens, so a second tap, or a call made from within the callback,
    // returns here.
    if (closed_) return;
    closed_ = true;
    // The callback and getRemoved may drop the last reference to the dialog; this one keeps it and
    // its members alive until the method returns.
    tern::RefPtr<DailyRewardLayer> keep(this);
    const DailyReward& reward = getReward(day_);
    OnceChange grant;
    grant.guard = kClaimLedger;
    grant.stamp = dateStamp(year_, dayOfYear_);
    grant.onlyLater = true;
    grant.amounts.push_back({reward.itemId, reward.amount});
    // Written in the same change as the date stamp, so dueDay never reads a date paired with the
    // day of another.
    grant.ledgers.push_back({kDayLedger, day_});
    // The three results differ only in what is logged; the steps after the switch are common to
    // them.
    switch (InventoryService::getInstance()->applyOnce(grant)) {
        case InventoryService::Once::Applied:
            break;
        case InventoryService::Once::AlreadyDone:
            tern::log(tern::LogLevel::Info, "daily reward of %d-%03d already taken; nothing more is given",
                      year_, dayOfYear_);
            break;
        case InventoryService::Once::Failed:
            tern::log(tern::LogLevel::Warning, "daily reward of %d-%03d could not be credited (%d of %s)",
                      year_, dayOfYear_, reward.amount, reward.itemId);
            break;
    }
    // Done before the callback, so that the hub no longer finds this dialog as the current one
    // while it refreshes.
    stopBeingCurrent();
    taken_();
    getRemoved();
}

void DailyRewardLayer::describe(tern::NodeDescription& description) const {
    ZoDialog::describe(description);
    description.kind = "DailyRewardLayer";
    description.extra["day"] = static_cast<double>(day_);
}
