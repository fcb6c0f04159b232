/*
 * Keeps one non-owning pointer to the client that has the focus and forwards text, backspace and
 * Return to it; without a focus they are dropped.
 */
#include "engine/input/TextInput.h"

namespace tern {

TextInputClient::~TextInputClient() {
    TextInput::getInstance()->clearFocus(this);
}

TextInput* TextInput::getInstance() {
    static TextInput instance;
    return &instance;
}

void TextInput::setFocus(TextInputClient* client) {
    if (client == focus_) return;
    TextInputClient* previous = focus_;
    // The pointer changes before the old client is told, so getFocus() inside onFocusLost already
    // returns the new one.
    focus_ = client;
    if (previous) previous->onFocusLost();
}

void TextInput::clearFocus(TextInputClient* client) {
    if (client && client == focus_) focus_ = nullptr;
}

void TextInput::insertText(const std::string& utf8) {
    if (focus_) focus_->insertText(utf8);
}

void TextInput::deleteBackward() {
    if (focus_) focus_->deleteBackward();
}

void TextInput::submit() {
    if (focus_) focus_->submit();
}

}  // namespace tern
