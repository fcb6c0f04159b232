#pragma once
// The hero's movement in a run: its speed by distance, gravity, the run states and the terrain probes.
// The rules are the hero model's; this class runs them on the hero node and the run's collision
// rectangles, and lets the hero show each change of state (Player::setRunState).

#include "engine/base/Geometry.h"
#include "game/model/HeroModel.h"

class Player;

class HeroMotion {
public:
    explicit HeroMotion(Player& hero);

    // The speed and gravity of an update, then the move of its run state (or the sprint).
    void updateXSpeed(float dt);
    void playerLogic();
    void runLogic();
    void runHandLogic();
    void jumpUpLogic();
    void jumpDownLogic();
    // The jump control; false when the press is ignored.
    bool press();
    // The movement's part of entering a state.
    void enter(int state);
    // A sprint flies straight at sprint height, on no terrain.
    void startSprint();
    // Back in the air, about to fall, as after a revival.
    void restart();

    bool isCollWithCollObjects(int direction);
    bool touches(int direction, const tern::Rect& rect) const;
    void fixCollision(int direction, const tern::Rect& rect);

    int getRunState() const { return static_cast<int>(body_.state); }
    void setRunState(int state) { body_.state = static_cast<heromodel::RunState>(state); }
    float getXSpeed() const { return xSpeed_; }
    void setXSpeed(float speed) { xSpeed_ = speed; }
    float getYSpeed() const { return body_.ySpeed; }
    void setYSpeed(float speed) { body_.ySpeed = speed; }
    float getYAcc() const { return tuning_.gravity; }
    void setYAcc(float acc) { tuning_.gravity = acc; }
    int getJumpNum() const { return body_.jumpNum; }
    void setJumpNum(int n) { body_.jumpNum = n; }
    float getYStep() const { return body_.yStep; }
    const heromodel::Tuning& getTuning() const { return tuning_; }

private:
    heromodel::Body& load();
    void store();
    void apply(std::optional<heromodel::RunState> next);
    const heromodel::Rects& rects() const;

    Player& hero_;
    heromodel::Tuning tuning_;
    heromodel::Body body_;
    float xSpeed_ = 0;
};
