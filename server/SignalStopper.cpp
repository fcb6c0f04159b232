#include "server/SignalStopper.h"

#include <pthread.h>

#include <cstdio>

namespace ranking {

namespace {

// One of the waited signals, sent to the waiter itself to wake it when the server is done.
int firstOf(const sigset_t& signals) {
    for (int candidate = 1; candidate < NSIG; ++candidate)
        if (sigismember(&signals, candidate) == 1) return candidate;
    return 0;
}

}  // namespace

SignalStopper::SignalStopper(RankingHttpServer& server, const sigset_t& signals)
    : wakeSignal_(firstOf(signals)), waiter_([this, &server, signals] { waitForSignal(server, signals); }) {}

SignalStopper::~SignalStopper() {
    leaving_ = true;
    // A thread that has returned but is not joined may still be signalled; the signal dies with it.
    if (wakeSignal_ != 0) pthread_kill(waiter_.native_handle(), wakeSignal_);
    waiter_.join();
}

void SignalStopper::waitForSignal(RankingHttpServer& server, sigset_t signals) {
    int received = 0;
    if (sigwait(&signals, &received) != 0 || leaving_) return;
    std::fprintf(stderr, "ranking-server: stopping on signal %d\n", received);
    server.stop();
}

}  // namespace ranking
