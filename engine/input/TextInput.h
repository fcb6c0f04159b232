#pragma once
// Keyboard text for the focused text field. The field that starts editing takes the focus; the host asks
// wantsText() to turn the platform's text input on or off and forwards typed text, backspace and Return.

#include <string>

namespace tern {

class TextInputClient {
public:
    // A client that dies with the focus gives it up.
    virtual ~TextInputClient();
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    // The Return key.
    virtual void submit() = 0;
    // Another client took the focus.
    virtual void onFocusLost() {}
};

class TextInput {
public:
    static TextInput* getInstance();

    // The previous client, if any and different, hears onFocusLost.
    void setFocus(TextInputClient* client);
    // Drops the focus only when the client holds it.
    void clearFocus(TextInputClient* client);
    TextInputClient* getFocus() const { return focus_; }
    bool wantsText() const { return focus_ != nullptr; }

    // From the host; ignored while no client has the focus.
    void insertText(const std::string& utf8);
    void deleteBackward();
    void submit();

private:
    TextInput() = default;
    TextInputClient* focus_ = nullptr;
};

}  // namespace tern
