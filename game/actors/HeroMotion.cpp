/*
 * Moves the hero by running the hero model's rules on one kept body and the hero node. Each move
 * copies the node's position into the body, lets the model change it against the run's collision
 * rectangles, writes the position back, and passes a resulting state change to the hero, which in
 * turn calls enter. Speed and fall are worked out by updateXSpeed, so it has to run before
 * playerLogic in each update.
 */
#include "game/actors/HeroMotion.h"

#include "data/ParamManager.h"
#include "game/GameLayer.h"
#include "game/RunView.h"
#include "game/actors/Player.h"

namespace {

heromodel::Tuning tuningOfTheGame() {
    ParamManager* params = ParamManager::getInstance();
    heromodel::Tuning tuning;
    tuning.runStep = params->getXSpeed();
    tuning.sprintStep = params->getSprintXSpeed();
    tuning.jumpSpeed = params->getYSpeed();
    tuning.gravity = params->getYAcc();
    tuning.enterRewardSpeed = ParamManager::getEnterRewardXSpeed();
    tuning.inRewardSpeed = ParamManager::getInRewardXSpeed();
    return tuning;
}

}  // namespace

HeroMotion::HeroMotion(Player& hero) : hero_(hero), tuning_(tuningOfTheGame()) {
    body_.ySpeed = tuning_.jumpSpeed;
    xSpeed_ = tuning_.runStep;
}

// The node owns the position and the body only borrows it: actions such as the sprint's lift also
// move the node, so a move that skipped this copy would start from a stale place.
heromodel::Body& HeroMotion::load() {
    body_.x = hero_.getPositionX();
    body_.y = hero_.getPositionY();
    return body_;
}

void HeroMotion::store() {
    hero_.setPosition(body_.x, body_.y);
}

// The hero shows the change first (it may depend on the jumps before the change), then moves by it.
void HeroMotion::apply(std::optional<heromodel::RunState> next) {
    store();
    if (next) hero_.setRunState(static_cast<int>(*next));
}

const heromodel::Rects& HeroMotion::rects() const {
    return hero_.getGameLayer()->getCollisionList().rects();
}

// The step depends on the distance run, the sprint, the scenery and dt. The same step that will
// move the hero is added to the HUD's distance.
void HeroMotion::updateXSpeed(float dt) {
    GameLayer* layer = hero_.getGameLayer();
    auto scenery = static_cast<heromodel::Scenery>(layer->getSceneryState());
    bool sprinting = hero_.getSpecialEffect(Player::Sprint).active != 0;
    xSpeed_ = heromodel::runStep(tuning_, layer->absoluteX(hero_.getPositionX()), sprinting, scenery, dt);
    if (RunView* hud = hero_.getHudLayer()) hud->addDistProg(xSpeed_);
    heromodel::fall(body_, tuning_, dt);
}

void HeroMotion::playerLogic() {
    // In a sprint only x is written, so the lift action stays in charge of y, and no terrain is
    // probed.
    if (hero_.getSpecialEffect(Player::Sprint).active) {
        hero_.setPositionX(hero_.getPositionX() + xSpeed_);
        return;
    }
    apply(heromodel::move(load(), rects(), xSpeed_));
}

void HeroMotion::runLogic() {
    apply(heromodel::moveOnGround(load(), rects(), xSpeed_));
}

void HeroMotion::runHandLogic() {
    apply(heromodel::moveOnCeiling(load(), rects(), xSpeed_));
}

void HeroMotion::jumpUpLogic() {
    apply(heromodel::moveUp(load(), rects(), xSpeed_));
}

void HeroMotion::jumpDownLogic() {
    apply(heromodel::moveDown(load(), rects(), xSpeed_));
}

bool HeroMotion::press() {
    std::optional<heromodel::RunState> next = heromodel::press(body_);
    if (!next) return false;
    hero_.setRunState(static_cast<int>(*next));
    return true;
}

void HeroMotion::enter(int state) {
    heromodel::enter(body_, static_cast<heromodel::RunState>(state), tuning_);
}

void HeroMotion::startSprint() {
    body_.jumpNum = 0;
    body_.state = heromodel::RunState::Run;
    body_.ySpeed = 0;
}

void HeroMotion::restart() {
    body_.jumpNum = 0;
    body_.yStep = 0;
}

bool HeroMotion::isCollWithCollObjects(int direction) {
    bool hit = heromodel::probe(load(), static_cast<heromodel::Probe>(direction), rects());
    store();
    return hit;
}

// Works on a copy of the body, so that asking about a rectangle changes neither the kept body nor
// the node; isCollWithCollObjects, by contrast, stores the position after its probe.
bool HeroMotion::touches(int direction, const tern::Rect& rect) const {
    heromodel::Body body = body_;
    body.x = hero_.getPositionX();
    body.y = hero_.getPositionY();
    return heromodel::touches(body, static_cast<heromodel::Probe>(direction), rect);
}

void HeroMotion::fixCollision(int direction, const tern::Rect& rect) {
    heromodel::resolve(load(), static_cast<heromodel::Probe>(direction), rect);
    store();
}
