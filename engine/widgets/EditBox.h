#pragma once
// A one-field text editor: a background, the text (or a placeholder while it is empty) and a caret while
// editing. Tapping it starts editing and takes the keyboard focus (TextInput); Return, or a touch that
// begins outside it, ends editing. Its touch handler swallows the touches it claims, so give it a
// priority before the dialog or layer it sits on.

#include <string>

#include "engine/input/TextInput.h"
#include "engine/scene/Layer.h"
#include "engine/text/LabelTTF.h"

namespace tern {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    // Typed text changed the content (setText does not call this).
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    // Return was pressed; editing has ended just before.
    virtual void editBoxReturn(EditBox*) {}
};

class EditBox : public Layer, public TextInputClient {
public:
    // Any keeps line breaks; SingleLine drops them.
    enum class InputMode { Any, SingleLine };
    // What the platform keyboard's Return key shows; the desktop treats them all alike.
    enum class ReturnType { Default, Done, Send, Search, Go };
    static constexpr float kPadding = 8.0f;

    // Anchored at its centre; the background (a nine-slice of `size`, say) is centred behind the text.
    static EditBox* create(const Size& size, Node* background);
    bool init() override { return initWithSizeAndBackground(Size(200, 40), nullptr); }
    bool initWithSizeAndBackground(const Size& size, Node* background);
    ~EditBox() override;

    // Cut to the maximum length; in single-line mode line breaks are dropped.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }

    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return fontColor_; }
    void setPlaceholderFontColor(const Color3B& color);
    const Color3B& getPlaceholderFontColor() const { return placeholderColor_; }

    // In characters, not bytes; 0 or less means no limit. Text already longer is cut.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return inputMode_; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }

    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    bool isEditing() const { return editing_; }
    void beginEditing();
    void endEditing();

    LabelTTF* getTextLabel() const { return textLabel_; }
    LabelTTF* getPlaceholderLabel() const { return placeholderLabel_; }

    // Keyboard text, while focused.
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void submit() override;
    void onFocusLost() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onExit() override;
    void describe(NodeDescription& description) const override;

private:
    std::string clean(const std::string& text) const;
    bool containsTouch(const Touch* touch) const;
    bool isShownOnScreen() const;
    void updateLabels();
    void blinkCaret(float dt);

    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 20;
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_{128, 128, 128};
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::Any;
    ReturnType returnType_ = ReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false;
    LabelTTF* textLabel_ = nullptr;
    LabelTTF* placeholderLabel_ = nullptr;
    LabelTTF* caret_ = nullptr;
};

}  // namespace tern
