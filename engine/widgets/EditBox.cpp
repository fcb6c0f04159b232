/*
 * Keeps a cleaned text and mirrors it onto three labels: text, placeholder and caret. Set and
 * typed text go through the same cleaning, so the length limit and the line break rule hold for
 * both. Editing begins by taking the keyboard focus and starting the caret blink, and onFocusLost
 * undoes this whichever way editing ends. The delegate is called last, once the state and labels
 * are up to date.
 */
#include "engine/widgets/EditBox.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/text/Utf8.h"

namespace tern {

namespace {
constexpr float kCaretBlinkInterval = 0.5f;
}  // namespace

EditBox* EditBox::create(const Size& size, Node* background) {
    return createObjectWith<EditBox>(
        [&](EditBox& box) { return box.initWithSizeAndBackground(size, background); });
}

bool EditBox::initWithSizeAndBackground(const Size& size, Node* background) {
    if (!Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(size);
    // A background that already has a parent is left where it is, and the box is built without
    // one.
    if (background && !background->getParent()) {
        background->setAnchorPoint(Point(0.5f, 0.5f));
        background->setPosition(size.width / 2, size.height / 2);
        addChild(background, -1);
    }
    textLabel_ = LabelTTF::create("", fontName_, fontSize_);
    placeholderLabel_ = LabelTTF::create("", fontName_, fontSize_);
    caret_ = LabelTTF::create("|", fontName_, fontSize_);
    for (LabelTTF* label : {textLabel_, placeholderLabel_, caret_}) {
        label->setAnchorPoint(Point(0, 0.5f));
        label->setPosition(kPadding, size.height / 2);
        addChild(label, 1);
    }
    setTouchEnabled(true);
    updateLabels();
    return true;
}

EditBox::~EditBox() = default;

// --- Content ---

std::string EditBox::clean(const std::string& text) const {
    std::string out = utf8::sanitize(text);
    // Line breaks go before the cut, so they use up none of the limit: with a limit of 3, "a\nbcd"
    // becomes "abc". Removing them byte by byte cannot split a character, as UTF-8 uses these
    // values for nothing else.
    if (inputMode_ == InputMode::SingleLine)
        out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }),
                  out.end());
    return maxLength_ > 0 ? utf8::truncate(out, static_cast<size_t>(maxLength_)) : out;
}

void EditBox::setText(const std::string& text) {
    text_ = clean(text);
    updateLabels();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    updateLabels();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    fontName_ = fontName;
    fontSize_ = fontSize;
    for (LabelTTF* label : {textLabel_, placeholderLabel_, caret_}) {
        label->setFontName(fontName);
        label->setFontSize(fontSize);
    }
    updateLabels();
}

void EditBox::setFontName(const std::string& fontName) {
    setFont(fontName, fontSize_);
}
void EditBox::setFontSize(float fontSize) {
    setFont(fontName_, fontSize);
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    textLabel_->setColor(color);
    caret_->setColor(color);
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    placeholderLabel_->setColor(color);
}

void EditBox::setMaxLength(int length) {
    maxLength_ = length;
    // Cleans the present text again under the new limit. The cut is final: "hello" limited to 3
    // becomes "hel" and stays so when the limit is raised.
    setText(text_);
}

void EditBox::setInputMode(InputMode mode) {
    inputMode_ = mode;
    setText(text_);
}

void EditBox::updateLabels() {
    textLabel_->setString(text_);
    placeholderLabel_->setString(placeholder_);
    textLabel_->setVisible(!text_.empty());
    placeholderLabel_->setVisible(text_.empty());
    textLabel_->setColor(fontColor_);
    placeholderLabel_->setColor(placeholderColor_);
    // The width is measured after setString, and an empty text counts as 0. A text 40 wide puts
    // the caret at 48, the padding included.
    float textRight = text_.empty() ? 0 : textLabel_->getContentSize().width;
    caret_->setPositionX(kPadding + textRight);
    // Shows the caret at once after a change while editing, whatever phase its blink was in.
    caret_->setVisible(editing_);
}

// --- Editing ---

void EditBox::beginEditing() {
    if (editing_) return;
    editing_ = true;
    TextInput::getInstance()->setFocus(this);
    schedule(&EditBox::blinkCaret, kCaretBlinkInterval);
    updateLabels();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (!editing_) return;
    TextInput::getInstance()->clearFocus(this);
    // Whether or not clearFocus itself leads to onFocusLost, the editing_ check there lets the
    // delegate hear of the end only once.
    onFocusLost();
}

void EditBox::onFocusLost() {
    if (!editing_) return;
    editing_ = false;
    unschedule(&EditBox::blinkCaret);
    updateLabels();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::blinkCaret(float) {
    caret_->setVisible(!caret_->isVisible());
}

void EditBox::insertText(const std::string& utf8) {
    if (!editing_) return;
    std::string before = text_;
    text_ = clean(text_ + utf8);
    // Cleaning may drop all of the input, as when the box is full or a line break is typed in
    // single-line mode. The delegate then hears nothing.
    if (text_ == before) return;
    updateLabels();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    // The result needs no cleaning, since taking text off the end can break neither the limit nor
    // the line break rule.
    utf8::popBack(text_);
    updateLabels();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::submit() {
    if (!editing_) return;
    RefPtr<EditBox> keep(this);  // the return handler may close the dialog holding the box
    endEditing();
    if (delegate_) delegate_->editBoxReturn(this);
}

// --- Touches ---

bool EditBox::isShownOnScreen() const {
    // A hidden ancestor hides the box without changing its own flag, so the whole chain of parents
    // is checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return isRunning();
}

bool EditBox::containsTouch(const Touch* touch) const {
    Point local = convertToNodeSpace(touch->getLocation());
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

bool EditBox::onTouchBegan(Touch* touch) {
    if (!isShownOnScreen()) return false;
    // Claiming the touch does not start editing yet; onTouchEnded does, and only if the finger
    // lifts inside the box.
    if (containsTouch(touch)) return true;
    // A touch elsewhere ends editing and goes on to whatever it was meant for.
    endEditing();
    return false;
}

void EditBox::onTouchEnded(Touch* touch) {
    if (containsTouch(touch)) beginEditing();
}

void EditBox::onExit() {
    // Gives up the focus and stops the blink before the box leaves the scene; the delegate still
    // gets its end call.
    endEditing();
    Layer::onExit();
}

void EditBox::describe(NodeDescription& description) const {
    description.kind = "EditBox";
    description.extra["text"] = text_;
    description.extra["placeholder"] = placeholder_;
    description.extra["editing"] = editing_;
}

}  // namespace tern
