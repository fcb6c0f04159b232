#pragma once
// The base of every modal window: a full-screen layer that takes every touch while it is on screen,
// hit-tests the buttons among its own children (so they need no menu), can close itself when touched
// outside its content, and removes itself with everything in it.

#include "engine/input/MenuItem.h"
#include "engine/scene/Layer.h"
#include "ui/widgets/ZoHandler.h"

class ZoDialog : public tern::Layer {
public:
    // Ahead of the menus (-128) and the HUD (0), so nothing under an open dialog gets a touch.
    static constexpr int kTouchPriority = -328;

    static ZoDialog* create() { return create(ZoCallback(), true); }
    // `handler` runs on `target` when the dialog closes because of a touch outside its content.
    template <typename T>
    static ZoDialog* create(T* target, ZoMethod<T> handler, bool closeOnOutside = true) {
        return create(ZoCallback(target, handler), closeOnOutside);
    }
    static ZoDialog* create(ZoCallback outsideHandler, bool closeOnOutside);

    using tern::Layer::init;
    // For subclasses: every window of the game passes closeOnOutside false.
    bool init(ZoCallback outsideHandler, bool closeOnOutside = true);
    template <typename T>
    bool init(T* target, ZoMethod<T> handler, bool closeOnOutside = true) {
        return init(ZoCallback(target, handler), closeOnOutside);
    }

    // Children always leave with cleanup, whatever the caller asks.
    void removeChild(tern::Node* child, bool cleanup = true) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(tern::Touch* touch) override;
    void onTouchMoved(tern::Touch* touch) override;
    void onTouchEnded(tern::Touch* touch) override;
    void onTouchCancelled(tern::Touch* touch) override;

    // Stops everything, drops the children and leaves the parent.
    virtual void getRemoved();
    // Kept for subclasses and callers; the dialog itself never looks at it.
    virtual bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }

    void setHandlerPriority(int priority) { setTouchPriority(priority); }
    bool isCloseOnOutside() const { return closeOnOutside_; }
    tern::MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    // The first enabled item among the visible children that holds the touch, or null. `outZ` is the z of
    // the last visible child under the touch, -1 when there is none.
    tern::MenuItem* itemForTouch(int& outZ, tern::Touch* touch);

    void describe(tern::NodeDescription& description) const override;

protected:
    // Runs the handler (when set), then leaves the parent with cleanup: how message boxes answer.
    void closeWith(const ZoCallback& handler);

private:
    void select(tern::MenuItem* item);
    void unselectCurrent();

    tern::RefPtr<tern::MenuItem> selectedItem_;
    int pressingTouch_ = -1;  // the finger holding a button down, -1 for none
    ZoCallback outsideHandler_;
    bool closeOnOutside_ = true;
    bool enabled_ = true;
};
