#pragma once
// A modal overlay with a big number counting down once a second; at zero it calls its handler and closes.

#include "ui/widgets/ZoDialog.h"

namespace tern {
class LabelBMFont;
}

class ZoCountDown : public ZoDialog {
public:
    template <typename T>
    static ZoCountDown* create(T* target, ZoMethod<T> handler, int count) {
        return createWith(ZoCallback(target, handler), count);
    }
    static ZoCountDown* createWith(ZoCallback handler, int count);
    using ZoDialog::init;
    bool init(ZoCallback handler, int count);

    int getCount() const { return count_; }
    tern::LabelBMFont* getNumberLabel() const { return label_; }
    void describe(tern::NodeDescription& description) const override;

private:
    void tick(float dt);

    int count_ = 0;
    tern::LabelBMFont* label_ = nullptr;
    ZoCallback handler_;
};
