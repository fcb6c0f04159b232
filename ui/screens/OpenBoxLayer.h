#pragma once
// The treasure box that opens after a random tool was bought. The hub has already drawn the random
// bonus of the next run and stored it in the profile; the box opens on a tap and reveals that bonus.
// A tap while it opens shows the result at once; a tap on the result closes the dialog.

#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

namespace tern {
class Armature;
class LabelTTF;
class Sprite;
}  // namespace tern

class OpenBoxLayer : public ZoDialog, public CurrentInstance<OpenBoxLayer> {
public:
    enum Kind {
        kGoldBox = 0,     // the normal draw, bought with "itemid_good_random_tool"
        kDiamondBox = 1,  // the senior draw, bought with "itemid_good_random_tool_2"
    };
    enum State {
        kClosed = 0,
        kOpening = 1,
        kResultShown = 2,
    };

    // `closed` runs on the hub layer when the dialog closes, so it shows the drawn bonus by the start
    // button.
    template <typename T>
    static OpenBoxLayer* create(T* hubLayer, ZoMethod<T> closed, int kind) {
        return create(ZoCallback(hubLayer, closed), kind);
    }
    static OpenBoxLayer* create(ZoCallback closed, int kind);
    using ZoDialog::init;
    bool init(ZoCallback closed, int kind);

    // A tap anywhere on the dialog's body.
    void menuOnTouchCallback();
    void showResult();

    int getKind() const { return kind_; }
    int getState() const { return state_; }
    tern::LabelTTF* getResultLabel() const { return resultLabel_; }
    static OpenBoxLayer* getCurOpenBoxLayer() { return current(); }
    void describe(tern::NodeDescription& description) const override;

private:
    void buildBody();
    void startOpening();
    void close();

    ZoCallback closed_;
    int kind_ = kGoldBox;
    int state_ = kClosed;
    tern::Armature* box_ = nullptr;
    tern::Sprite* boxFrames_ = nullptr;
    tern::Sprite* touchHint_ = nullptr;
    tern::LabelTTF* resultLabel_ = nullptr;
    bool closing_ = false;
};
