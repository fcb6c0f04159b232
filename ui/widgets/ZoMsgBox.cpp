/*
 * Builds an alert from a layout and answers it with one of two stored handlers. Empty keys leave
 * out the message or a button, and empty frame names fall back to the defaults. Each button leads
 * to its callback, which runs the handler and then takes the box off screen through closeWith. A
 * touch outside the buttons does not close it.
 */
#include "ui/widgets/ZoMsgBox.h"

#include "data/ResMgr.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "ui/widgets/ZoButton.h"

using namespace tern;

namespace {
constexpr const char* kDefaultBackground = "alert_bg.png";
constexpr const char* kDefaultButton = "alert_button.png";
constexpr float kButtonY = 190;
constexpr float kSingleButtonX = 400;
constexpr float kConfirmX = 330;
constexpr float kCancelX = 490;

// The result may refer to a temporary made from the literal, so use it within the same full
// expression, as the calls below do; a reference kept longer would dangle.
const std::string& orDefault(const std::string& frame, const std::string& fallback) {
    return frame.empty() ? fallback : frame;
}
}  // namespace

ZoMsgBox* ZoMsgBox::createWith(const Layout& layout, ZoCallback confirm, ZoCallback cancel) {
    return createObject<ZoMsgBox>(layout, std::move(confirm), std::move(cancel));
}

bool ZoMsgBox::init(const Layout& layout, ZoCallback confirm, ZoCallback cancel) {
    // The base gets a copy, as cancel is moved into cancel_ afterwards.
    if (!ZoDialog::init(cancel, false)) return false;
    confirm_ = std::move(confirm);
    cancel_ = std::move(cancel);

    Sprite* background =
        Sprite::createWithSpriteFrameName(orDefault(layout.backgroundFrame, kDefaultBackground));
    if (background) {
        background->setPosition(400, 260);
        addChild(background, -1);
    }
    if (!layout.messageKey.empty()) {
        LabelTTF* message =
            LabelTTF::create(ResMgr::getInstance()->getString(layout.messageKey), "Marker Felt", 20,
                             Size(300, 130), TextHAlignment::Left, TextVAlignment::Center);
        message->setColor(Color3B(0, 0, 0));
        message->setAnchorPoint(Point(0.5f, 0.5f));
        message->setPosition(410, 280);
        addChild(message, 0);
    }
    // With both keys set the buttons sit at 330 and 490; a lone confirm button takes 400.
    const bool both = !layout.confirmKey.empty() && !layout.cancelKey.empty();
    if (!layout.confirmKey.empty())
        addButton(orDefault(layout.confirmFrame, kDefaultButton), layout.confirmKey,
                  both ? kConfirmX : kSingleButtonX, layout.fontSize, &ZoMsgBox::menuOkCallback);
    if (!layout.cancelKey.empty())
        addButton(orDefault(layout.cancelFrame, kDefaultButton), layout.cancelKey, kCancelX, layout.fontSize,
                  &ZoMsgBox::menuCancelCallback);
    return true;
}

void ZoMsgBox::addButton(const std::string& frame, const std::string& key, float x, float fontSize,
                         void (ZoMsgBox::*action)()) {
    // The lambda holds a plain pointer to the box and does not keep it alive; the button becomes
    // the box's child below.
    ZoButton* button = ZoButton::create(frame, ResMgr::getInstance()->getString(key),
                                        [this, action](Ref*) { (this->*action)(); });
    // A button that could not be made is left out, and init still succeeds.
    if (!button) return;
    button->setAnchorPoint(Point(0.5f, 0.5f));
    button->setPosition(x, kButtonY);
    button->setTextColor(Color3B(255, 255, 255));
    button->setFontSize(fontSize);
    addChild(button, 1);
}

void ZoMsgBox::menuOkCallback() {
    closeWith(confirm_);
}

void ZoMsgBox::menuCancelCallback() {
    closeWith(cancel_);
}

void ZoMsgBox::describe(NodeDescription& description) const {
    description.kind = "ZoMsgBox";
}
