#pragma once
// The hub's watch for last week's settlement: whether it must be asked for, what the server's answer
// means, and the once-a-second check that shows the settlement screen as soon as nothing else is in
// its way (a dialog or sub-screen open at the time holds it back until it closes).

#include <functional>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace tern {
class Node;
}
class UserDataManager;

class SettleWatch {
public:
    enum State { kIdle = 0, kQuerySent = 1, kReady = 2 };
    static constexpr float kPollSeconds = 1.0f;

    // The settlement last claimed lies in an earlier ranking week than (year, day).
    static bool isDue(const UserDataManager& profile, int year, int day);

    int getState() const { return state_; }
    void querySent() { state_ = kQuerySent; }
    // A good reply dated `date` ("YYYY-MM-DD hh:mm:ss"): a settlement of this week is ready to show,
    // any other is not. True when it is ready.
    bool onSettleDate(const std::string& date, int year, int day);
    // The screen has been opened: nothing more to show.
    void shown();

    // Runs `poll` on `host` every second until stopPolling().
    void startPolling(tern::Node* host, std::function<void()> poll);
    void stopPolling();
    bool isPolling() const { return poll_ != nullptr; }

private:
    int state_ = kIdle;
    tern::Node* host_ = nullptr;
    tern::RefPtr<tern::Action> poll_;
};
