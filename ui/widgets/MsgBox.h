#pragma once
// The box shown at the end of the tutorial run: a framed panel with one confirm button; kind 1 adds the
// tutorial-end title and tip. The HUD's back key answers it through getCurMsgBox and menuCancelCallback.

#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

class MsgBox : public ZoDialog, public CurrentInstance<MsgBox> {
public:
    static constexpr int kKindTutorialEnd = 1;

    template <typename T>
    static MsgBox* create(int kind, T* target, ZoMethod<T> confirm, ZoMethod<T> cancel) {
        return createWith(kind, ZoCallback(target, confirm), ZoCallback(target, cancel));
    }
    static MsgBox* createWith(int kind, ZoCallback confirm, ZoCallback cancel);

    using ZoDialog::init;
    bool init(int kind, ZoCallback confirm, ZoCallback cancel);

    // Runs the handler (when set), then closes the box.
    void menuOkCallback();
    void menuCancelCallback();

    int getKind() const { return kind_; }
    static MsgBox* getCurMsgBox() { return current(); }
    void describe(tern::NodeDescription& description) const override;

private:
    void addFrame();
    void addTutorialEnd();
    void addPicture(const char* frame, float y);

    int kind_ = 0;
    ZoCallback confirm_;
    ZoCallback cancel_;
};
