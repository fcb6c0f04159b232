#pragma once
// What the host asks of the game beyond the engine: which half of the screen the jump key touches. The game
// installs its answer; the default fits a game that has none.

#include <functional>

class HostHooks {
public:
    static HostHooks& shared();

    std::function<bool()> jumpOnLeftFn;  // default: jump on the left half

    bool jumpOnLeft() const { return jumpOnLeftFn ? jumpOnLeftFn() : true; }
};
