#pragma once
// A menu whose items fire the moment a finger touches them (for controls that must react at once), not
// on release. Releasing only ends the press; sliding off changes nothing.

#include <vector>

#include "engine/base/Array.h"
#include "engine/input/Menu.h"

class ZoMenuDown : public tern::Menu {
public:
    static ZoMenuDown* create() { return createWithItems({}); }
    template <typename... Items>
    static ZoMenuDown* create(tern::MenuItem* first, Items*... rest) {
        return createWithItems({first, rest...});
    }
    static ZoMenuDown* createWithItem(tern::MenuItem* item) { return createWithItems({item}); }
    static ZoMenuDown* createWithItems(const std::vector<tern::MenuItem*>& items);
    // Entries that are not menu items are skipped; null for a null array.
    static ZoMenuDown* createWithArray(const tern::Array* items);

    bool onTouchBegan(tern::Touch* touch) override;
    void onTouchEnded(tern::Touch* touch) override;
    void onTouchCancelled(tern::Touch* touch) override;
    void onExit() override;
    void describe(tern::NodeDescription& description) const override;

private:
    bool isShownWithAncestors() const;
    void endPress();

    bool tracking_ = false;
};
