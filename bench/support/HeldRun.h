#pragma once
// A run on the generated asset pack held still for a benchmark of the objects around the hero: the
// hero's and the run controller's own updates paused, so that a frame runs only the updates the
// benchmark calls, the run's layer at the origin and the hero on the ground line at a fixed x.

#include <string>

#include "game/GameLayer.h"
#include "game/actors/Player.h"

#include "bench/support/PackRun.h"

namespace benchsupport {

class HeldRun {
public:
    static constexpr float kHeroX = 300;
    static constexpr float kGroundY = 200;

    // False when the run does not start on the pack (see PackRun::start).
    bool start(const std::string& name, const std::string& probeFile) {
        game_ = run_.start(name, probeFile);
        if (!game_) return false;
        hero_ = Player::getInstance();
        hero_->pauseSchedulerAndActions();
        game_->pauseSchedulerAndActions();
        game_->setPositionX(0);
        hero_->setPosition(kHeroX, kGroundY);
        return true;
    }

    GameLayer* game() const { return game_; }
    Player* hero() const { return hero_; }

    void stop() {
        game_ = nullptr;
        hero_ = nullptr;
        run_.stop();
    }

private:
    PackRun run_;
    GameLayer* game_ = nullptr;
    Player* hero_ = nullptr;
};

}  // namespace benchsupport
