#pragma once
// What the host asks of the game beyond the engine: which half of the screen jumps, and where typed
// text goes. The game installs its answers; the defaults fit a game that has none.

#include <functional>
#include <string>

class HostHooks {
public:
    static HostHooks& shared();

    std::function<bool()> jumpOnLeftFn;                      // default: jump on the left half
    std::function<bool()> textFocusedFn;                     // a text field takes the keyboard
    std::function<void(const std::string&)> textInsertFn;
    std::function<void()> textBackspaceFn;
    std::function<void()> textSubmitFn;

    bool jumpOnLeft() const { return jumpOnLeftFn ? jumpOnLeftFn() : true; }
    bool textFocused() const { return textFocusedFn && textFocusedFn(); }
    void textInput(const std::string& utf8) const {
        if (textFocused() && textInsertFn) textInsertFn(utf8);
    }
    // True when a focused text field took the key.
    bool textBackspace() const {
        if (!textFocused() || !textBackspaceFn) return false;
        textBackspaceFn();
        return true;
    }
    void textSubmit() const {
        if (textFocused() && textSubmitFn) textSubmitFn();
    }
};
