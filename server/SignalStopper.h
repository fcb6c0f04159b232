#pragma once
// Stops the ranking server when the process is sent SIGINT or SIGTERM. The signals are waited for on
// a thread of its own (a handler may not stop the server); the stopper outlives nothing it touches:
// its destructor wakes that thread and joins it, so a signal that comes as the server shuts down
// never reaches a server already gone.

#include <signal.h>

#include <atomic>
#include <thread>

#include "server/RankingHttpServer.h"

namespace ranking {

class SignalStopper {
public:
    // `signals` (not empty) must already be blocked in every thread, so that only this one receives them.
    SignalStopper(RankingHttpServer& server, const sigset_t& signals);
    ~SignalStopper();
    SignalStopper(const SignalStopper&) = delete;
    SignalStopper& operator=(const SignalStopper&) = delete;

private:
    void waitForSignal(RankingHttpServer& server, sigset_t signals);

    std::atomic<bool> leaving_{false};
    int wakeSignal_;
    std::thread waiter_;
};

}  // namespace ranking
