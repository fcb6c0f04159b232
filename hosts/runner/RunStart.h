#pragma once
// The runner's --start-x: every run the runner sees start is moved, before its hero's first frame on
// stage, so that the hero stands at the given absolute x. Only the run's origin moves: the chunks
// still start at 1 under the hero, so a long run's far end can be played at once.

#include "engine/base/Ref.h"
#include "game/GameLayer.h"

class RunStart {
public:
    explicit RunStart(double heroX) : heroX_(heroX) {}

    // Before a frame: places the hero of a run that has just come on stage.
    void beforeFrame();

private:
    double heroX_;
    tern::RefPtr<GameLayer> placed_;
};
