#pragma once
// Sends the back key and the menu key to every handler that enabled them.

#include <cstddef>
#include <vector>

namespace tern {

class KeyHandler {
public:
    virtual ~KeyHandler();
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeyDispatcher {
public:
    enum class Key { Back, Menu };

    void addHandler(KeyHandler* handler);
    void removeHandler(KeyHandler* handler);
    bool hasHandler(const KeyHandler* handler) const;
    size_t handlerCount() const { return handlers_.size(); }

    // Every handler registered when the key arrives hears it, in registration order, even if an earlier
    // one removes it; handlers removed meanwhile are skipped.
    void dispatch(Key key);

private:
    std::vector<KeyHandler*> handlers_;
};

}  // namespace tern
