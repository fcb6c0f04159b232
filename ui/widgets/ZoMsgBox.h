#pragma once
// A general alert: a text from the text table and up to two captioned buttons, confirm and cancel.
// The most recently made box is reachable through getCurMsgBox, for the back key.

#include <string>

#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

class ZoMsgBox : public ZoDialog, public CurrentInstance<ZoMsgBox> {
public:
    static constexpr float kDefaultFontSize = 28;

    // Empty frame names take the standard ones; an empty key leaves that part out.
    template <typename T>
    static ZoMsgBox* create(T* target, const std::string& messageKey, const std::string& backgroundFrame,
                            const std::string& confirmKey, const std::string& confirmFrame,
                            ZoMethod<T> confirm, const std::string& cancelKey, const std::string& cancelFrame,
                            ZoMethod<T> cancel, float fontSize = kDefaultFontSize) {
        return createWith(
            {messageKey, backgroundFrame, confirmKey, confirmFrame, cancelKey, cancelFrame, fontSize},
            ZoCallback(target, confirm), ZoCallback(target, cancel));
    }
    template <typename T>
    static ZoMsgBox* create(T* target, const std::string& messageKey, const std::string& confirmKey,
                            ZoMethod<T> confirm, const std::string& cancelKey, ZoMethod<T> cancel) {
        return create(target, messageKey, "", confirmKey, "", confirm, cancelKey, "", cancel);
    }

    struct Layout {
        std::string messageKey;
        std::string backgroundFrame;
        std::string confirmKey;
        std::string confirmFrame;
        std::string cancelKey;
        std::string cancelFrame;
        float fontSize = kDefaultFontSize;
    };
    static ZoMsgBox* createWith(const Layout& layout, ZoCallback confirm, ZoCallback cancel);

    using ZoDialog::init;
    bool init(const Layout& layout, ZoCallback confirm, ZoCallback cancel);

    // Runs the handler (when set), then closes the box.
    void menuOkCallback();
    void menuCancelCallback();

    static ZoMsgBox* getCurMsgBox() { return current(); }
    void describe(tern::NodeDescription& description) const override;

private:
    void addButton(const std::string& frame, const std::string& key, float x, float fontSize,
                   void (ZoMsgBox::*action)());

    ZoCallback confirm_;
    ZoCallback cancel_;
};
