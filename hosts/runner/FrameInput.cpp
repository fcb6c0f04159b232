/*
 * Passes host input straight on to the engine: touches go to the director's touch dispatcher, keys
 * to its key dispatcher and text to the shared text input. Nothing is queued or stored here, so
 * the order of calls is the order of events the engine gets. apply picks the call for a script
 * event and goes through the same functions as the other callers.
 */
#include "hosts/runner/FrameInput.h"

#include "data/GameConfig.h"
#include "engine/core/Director.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TextInput.h"
#include "engine/input/TouchDispatcher.h"
#include "hosts/runner/InputScript.h"

namespace FrameInput {

namespace {
tern::TouchDispatcher& touches() {
    return tern::Director::getInstance()->getTouchDispatcher();
}
}  // namespace

void touchDown(tern::Point p, int finger) {
    touches().touchesBegan(finger, p);
}
void touchMove(tern::Point p, int finger) {
    touches().touchesMoved(finger, p);
}
void touchUp(tern::Point p, int finger) {
    touches().touchesEnded(finger, p);
}

void tap(tern::Point p) {
    touchDown(p);
    touchUp(p);
}

// The two flags are compared: equal means the left half. With jump on the right, asking for the
// attack half gives false == false, so the left centre at x = 200.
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

void typeText(const std::string& utf8) {
    tern::TextInput::getInstance()->insertText(utf8);
}
void typeReturn() {
    tern::TextInput::getInstance()->submit();
}

void apply(const ScriptEvent& event) {
    tern::Point p(event.x, event.y);
    switch (event.kind) {
        case ScriptEvent::Kind::Touch:
            touchDown(p, event.finger);
            touchUp(p, event.finger);
            break;
        case ScriptEvent::Kind::Down:
            touchDown(p, event.finger);
            break;
        case ScriptEvent::Kind::Move:
            touchMove(p, event.finger);
            break;
        case ScriptEvent::Kind::Up:
            touchUp(p, event.finger);
            break;
        case ScriptEvent::Kind::Back:
            backKey();
            break;
        case ScriptEvent::Kind::Menu:
            menuKey();
            break;
        case ScriptEvent::Kind::Text:
            typeText(event.text);
            break;
        case ScriptEvent::Kind::Return:
            typeReturn();
            break;
        // These kinds send no input: the headless host waits before the frame runs and writes the
        // files after it.
        case ScriptEvent::Kind::Dump:
        case ScriptEvent::Kind::Screenshot:
        case ScriptEvent::Kind::Check:
        case ScriptEvent::Kind::Wait:
            break;
    }
}

}  // namespace FrameInput
