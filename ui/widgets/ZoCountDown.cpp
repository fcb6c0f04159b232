/*
 * Counts down on a label with a one-second timer. Each tick lowers the count, then either redraws
 * the number or runs the handler and closes the overlay. The base is told not to close on outside
 * touches, so they cannot end it early.
 */
#include "ui/widgets/ZoCountDown.h"

#include <string>

#include "engine/text/LabelBMFont.h"

using namespace tern;

ZoCountDown* ZoCountDown::createWith(ZoCallback handler, int count) {
    return createObject<ZoCountDown>(std::move(handler), count);
}

bool ZoCountDown::init(ZoCallback handler, int count) {
    if (!ZoDialog::init(handler, false)) return false;
    handler_ = std::move(handler);
    count_ = count;
    label_ = LabelBMFont::create(std::to_string(count), "fonts/arial_white.fnt");
    label_->setColor(Color3B(0, 0, 0));
    label_->setAnchorPoint(Point(0.5f, 0.5f));
    label_->setPosition(400, 320);
    label_->setScale(4.0f);
    addChild(label_, 1);
    // A count of zero or less still ends at the first tick: a modal overlay must never stay for ever.
    const unsigned repeats = count > 0 ? static_cast<unsigned>(count) : 0;
    schedule(&ZoCountDown::tick, 1.0f, repeats, 1.0f);
    return true;
}

void ZoCountDown::tick(float) {
    // With a count of 3, two ticks show 2 and 1 and the third ends it.
    --count_;
    if (count_ > 0) {
        label_->setString(std::to_string(count_));
        return;
    }
    // The handler may drop the last reference to the overlay, which getRemoved still needs.
    RefPtr<ZoCountDown> keep(this);
    handler_();
    getRemoved();
}

void ZoCountDown::describe(NodeDescription& description) const {
    description.kind = "ZoCountDown";
    description.extra["count"] = static_cast<double>(count_);
}
