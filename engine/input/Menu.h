#pragma once
// A layer of menu items: claims touches on its items at the menu priority and swallows them.

#include <vector>

#include "engine/input/MenuItem.h"
#include "engine/scene/Layer.h"

namespace tern {

class Menu : public Layer {
public:
    static Menu* create();
    template <typename... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithItems({first, rest...});
    }
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override { return initWithItems({}); }
    bool initWithItems(const std::vector<MenuItem*>& items);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void setHandlerPriority(int priority) { setTouchPriority(priority); }

    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;
    void describe(NodeDescription& description) const override;

protected:
    // The first visible, enabled item whose area holds the touch; a hidden ancestor hides the menu.
    virtual MenuItem* itemForTouch(Touch* touch);
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    void setSelectedItem(MenuItem* item) { selectedItem_ = item; }

private:
    bool isShownOnScreen() const;
    bool isShownAt(Point location) const;

    RefPtr<MenuItem> selectedItem_;  // kept alive while the finger is down
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace tern
