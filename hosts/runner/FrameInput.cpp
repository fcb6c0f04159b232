#include "hosts/runner/FrameInput.h"

#include "data/GameConfig.h"
#include "engine/core/Director.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "hosts/runner/InputScript.h"

namespace FrameInput {

namespace {
tern::TouchDispatcher& touches() {
    return tern::Director::getInstance()->getTouchDispatcher();
}
}  // namespace

void touchDown(tern::Point p) {
    touches().touchesBegan(0, p);
}
void touchMove(tern::Point p) {
    touches().touchesMoved(0, p);
}
void touchUp(tern::Point p) {
    touches().touchesEnded(0, p);
}

void tap(tern::Point p) {
    touchDown(p);
    touchUp(p);
}

tern::Point halfCentre(bool jumpHalf) {
    const bool left = jumpHalf == GameConfig::isJumpLeft();
    return tern::Point(left ? 200.0f : 600.0f, 240.0f);
}

void backKey() {
    tern::Director::getInstance()->getKeyDispatcher().dispatch(tern::KeyDispatcher::Key::Back);
}
void menuKey() {
    tern::Director::getInstance()->getKeyDispatcher().dispatch(tern::KeyDispatcher::Key::Menu);
}

void apply(const ScriptEvent& event) {
    tern::Point p(event.x, event.y);
    switch (event.kind) {
        case ScriptEvent::Kind::Touch:
            tap(p);
            break;
        case ScriptEvent::Kind::Down:
            touchDown(p);
            break;
        case ScriptEvent::Kind::Move:
            touchMove(p);
            break;
        case ScriptEvent::Kind::Up:
            touchUp(p);
            break;
        case ScriptEvent::Kind::Back:
            backKey();
            break;
        case ScriptEvent::Kind::Dump:
        case ScriptEvent::Kind::Screenshot:
        case ScriptEvent::Kind::Check:
        case ScriptEvent::Kind::Wait:
            break;
    }
}

}  // namespace FrameInput
