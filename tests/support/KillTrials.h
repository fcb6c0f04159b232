#pragma once
// How many times a crash-safety test kills its writer: the everyday count given by the test, or
// RUNNER_KILL_TRIALS when that is set (tools/soak/kill-trials.sh runs a thousand).

#include <cstdlib>

namespace testsupport {

inline int killTrials(int everyday) {
    const char* asked = std::getenv("RUNNER_KILL_TRIALS");
    const int trials = asked ? std::atoi(asked) : 0;
    return trials > 0 ? trials : everyday;
}

}  // namespace testsupport
