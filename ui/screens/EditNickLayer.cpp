/*
 * Shows the nickname in an edit box with a cancel and a confirm button. init lays out the panels,
 * the box and the buttons in turn. Confirm reads the box into the profile, saves it, sends the
 * update through the hub, refreshes the scene and then closes; cancel and the back key go straight
 * to close. The box is read before close ends the editing and removes the dialog.
 */
#include "ui/screens/EditNickLayer.h"

#include "data/GameUtils.h"
#include "data/UserDataManager.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/widgets/EditBox.h"
#include "net/NetDataMgr.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/widgets/DialogParts.h"
#include "ui/widgets/ZoButton.h"

namespace {

// Big enough to read what is typed in the box's 53 points of height.
constexpr float kFontSize = 20;

}  // namespace

EditNickLayer* EditNickLayer::nodeWithTheGame(MainScene* scene) {
    return tern::createObject<EditNickLayer>(scene);
}

bool EditNickLayer::init(MainScene* scene) {
    if (!ZoDialog::init(ZoCallback(), false)) return false;
    // Kept as a plain pointer without a reference, so the scene has to outlive the dialog. It may
    // be null: confirm then skips the refresh.
    mainScene = scene;
    setPosition(0, 0);
    DialogParts::addShade(this, -1);
    DialogParts::addPanel(this, "draw_bg_2.png", tern::Size(338, 217), tern::Point(400, 219), 0);
    DialogParts::addPanel(this, "draw_title_bg.png", tern::Size(338, 46), tern::Point(400, 344), 0);
    DialogParts::addPicture(this, "text_modify.png", tern::Point(400, 344), 0);
    addEditBox();
    addButtons();
    return true;
}

void EditNickLayer::addEditBox() {
    const tern::Size size(244, 53);
    tern::Scale9Sprite* background = tern::Scale9Sprite::createWithSpriteFrameName("edit_bg.png");
    if (background) background->setPreferredSize(size);
    editBox = tern::EditBox::create(size, background);
    editBox->setPosition(400, 250);
    editBox->setTouchPriority(kEditBoxPriority);
    editBox->setFont("Marker Felt", kFontSize);
    editBox->setFontColor(tern::Color3B(0, 0, 0));
    editBox->setMaxLength(kMaxNickCharacters);
    editBox->setInputMode(tern::EditBox::InputMode::SingleLine);
    // The box starts with the stored nickname, so confirming without typing writes back what the
    // box was given.
    editBox->setText(UserDataManager::sharedUserDataManager()->getNick());
    addChild(editBox, 1);
}

void EditNickLayer::addButtons() {
    struct Button {
        const char* frame;
        const char* caption;
        float x;
        void (EditNickLayer::*handler)();
    };
    // The two buttons stand 85 points either side of the panel's centre at x 400: 315 and 485.
    for (const Button& each :
         {Button{"draw_btn_3.png", "text_cancel.png", 315, &EditNickLayer::menuOnCancelCB},
          Button{"draw_btn_1.png", "text_confirm.png", 485, &EditNickLayer::menuOnConfirmCB}}) {
        // Copied out of the table because the lambda runs long after the loop, when the table that
        // each refers to is gone.
        auto handler = each.handler;
        ZoButton* button = GameUtils::createNormalBtn(
            each.frame, [this, handler](tern::Ref*) { (this->*handler)(); }, true, tern::Size(130, 38),
            each.caption);
        if (!button) continue;
        button->setPosition(each.x, 150);
        addChild(button, 1);
    }
}

// The nickname is stored as typed (an empty one too); the server hears it through the hub, whose reply
// handler brings the hub's own row up to date.
void EditNickLayer::menuOnConfirmCB() {
    tern::RefPtr<EditNickLayer> keep(this);
    UserDataManager* user = UserDataManager::sharedUserDataManager();
    // The profile is changed first: neither updateRole nor updateControls is passed the new name,
    // so it has to be in place before they run.
    user->setNick(editBox->getText());
    user->saveUserData();
    // Without a hub layer no request is sent, but the name is already saved in the profile.
    if (MainLayer* hub = MainLayer::getInstance())
        NetDataMgr::getInstance()->updateRole(hub, &MainLayer::onUpdateSelfInfoCallback);
    if (mainScene) mainScene->updateControls();
    close();
}

void EditNickLayer::close() {
    // Cancel and the back key arrive here with no reference of their own, and getRemoved may drop
    // the last one. When confirm calls, this is a second reference and changes nothing.
    tern::RefPtr<EditNickLayer> keep(this);
    stopBeingCurrent();
    // Typing is ended while the box is still part of the scene, before the dialog is taken out.
    if (editBox) editBox->endEditing();
    getRemoved();
}

void EditNickLayer::describe(tern::NodeDescription& description) const {
    ZoDialog::describe(description);
    description.kind = "EditNickLayer";
}
