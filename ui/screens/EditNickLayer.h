#pragma once
// The nickname editor over the player's information: an edit box of at most six characters holding the
// profile's nickname. Confirm stores what it holds in the profile, tells the ranking server, and
// refreshes the hub's open sub-screen; cancel and the back key close it. At most one is open.

#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

namespace tern {
class EditBox;
}  // namespace tern
class MainScene;

class EditNickLayer : public ZoDialog, public CurrentInstance<EditNickLayer> {
public:
    static constexpr int kMaxNickCharacters = 6;
    // Ahead of the dialog itself, so that the box gets the touches that land on it.
    static constexpr int kEditBoxPriority = kTouchPriority - 1;

    static EditNickLayer* nodeWithTheGame(MainScene* scene);
    using ZoDialog::init;
    bool init(MainScene* scene);

    void menuOnConfirmCB();
    void menuOnCancelCB() { close(); }
    // The hub's back key.
    void menuOnBackCB() { close(); }

    tern::EditBox* getEditBox() const { return editBox; }
    static EditNickLayer* getCurEditNickLayer() { return current(); }
    void describe(tern::NodeDescription& description) const override;

private:
    void addEditBox();
    void addButtons();
    void close();

    MainScene* mainScene = nullptr;
    tern::EditBox* editBox = nullptr;
};
