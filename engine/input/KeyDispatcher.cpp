#include "engine/input/KeyDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"

namespace tern {

KeyHandler::~KeyHandler() {
    // A handler may outlive the Director; asking first avoids calling getInstance() when there is
    // none.
    if (Director::hasInstance()) Director::getInstance()->getKeyDispatcher().removeHandler(this);
}

void KeyDispatcher::addHandler(KeyHandler* handler) {
    if (handler && !hasHandler(handler)) handlers_.push_back(handler);
}

void KeyDispatcher::removeHandler(KeyHandler* handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

bool KeyDispatcher::hasHandler(const KeyHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

void KeyDispatcher::dispatch(Key key) {
    // A scene that is leaving hears no key: the back key pressed with a tap that leaves goes nowhere.
    if (Director::hasInstance() && Director::getInstance()->isChangingScene()) return;
    std::vector<KeyHandler*> snapshot = handlers_;
    for (KeyHandler* h : snapshot) {
        if (!hasHandler(h)) continue;
        // A layer may remove itself from the tree while it handles the key.
        RefPtr<Ref> keep(dynamic_cast<Ref*>(h));
        if (key == Key::Back) {
            h->keyBackClicked();
        } else {
            h->keyMenuClicked();
        }
    }
}

}  // namespace tern
