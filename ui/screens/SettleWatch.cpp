#include "ui/screens/SettleWatch.h"

#include "data/UserDataManager.h"
#include "data/ZoTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"
#include "platform/InventoryService.h"
#include "ui/screens/SettleRewardLayer.h"

// The inventory's record of the weeks claimed decides. Until a settlement has been claimed with it, the
// profile's settle day (read with the last login's year) also counts, for a week claimed before the record
// existed that paid no reward.
bool SettleWatch::isDue(const UserDataManager& profile, int year, int day) {
    if (SettleRewardLayer::claimedWeek() >= ZoTime::getRankingWeek(year, day)) return false;
    if (InventoryService::getInstance()->getItemBalance(SettleRewardLayer::kWeekLedger) > 0) return true;
    return !ZoTime::isTheSameWeek(profile.getLastLoginYear(), profile.getSettleDay(), year, day);
}

bool SettleWatch::onSettleDate(const std::string& date, int year, int day) {
    int settleYear = 0, month = 0, dayOfMonth = 0;
    const bool parsed = ZoTime::parseTime(date, settleYear, month, dayOfMonth);
    // The week is compared only after a successful parse; an unreadable date leaves the watch
    // idle.
    const bool thisWeek =
        parsed &&
        ZoTime::isTheSameWeek(settleYear, ZoTime::getDayInYear(settleYear, month, dayOfMonth), year, day);
    state_ = thisWeek ? kReady : kIdle;
    return thisWeek;
}

void SettleWatch::shown() {
    state_ = kIdle;
    stopPolling();
}

void SettleWatch::startPolling(tern::Node* host, std::function<void()> poll) {
    // A second start replaces the running poll, so two never tick together.
    stopPolling();
    host_ = host;
    // The delay comes first, so the first poll runs a second after the start.
    poll_ = tern::RepeatForever::create(tern::Sequence::create(tern::DelayTime::create(kPollSeconds),
                                                               tern::CallFunc::create(std::move(poll))));
    host_->runAction(poll_.get());
}

void SettleWatch::stopPolling() {
    if (poll_ && host_) host_->stopAction(poll_.get());
    poll_ = nullptr;
    host_ = nullptr;
}
