// The two standard button layouts of the game's screens.

#include <string>

#include "data/GameUtils.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "ui/widgets/ZoButton.h"

using namespace tern;

namespace {
constexpr const char* kPriceFont = "fonts/number2.fnt";
constexpr float kIconScale = 0.7f;
// Measured from the button's left edge, while the caption inset below is measured from its right
// edge.
constexpr float kIconX = 20;
constexpr float kCaptionInset = 30;
constexpr float kPriceShift = 10;

// The empty text still creates a caption label, so setText works on these buttons later. The
// result is null when the frame is not loaded.
ZoButton* makePlainButton(const std::string& frameName, std::function<void(Ref*)> handler, bool nineSlice,
                          const Size& size) {
    return ZoButton::create(frameName, "", std::move(handler), nineSlice, size);
}

// The icon and the price; the price sits `priceShift` points right of the centre.
void addIconAndPrice(ZoButton* button, const Size& size, const std::string& iconFrame, int price,
                     float priceShift) {
    // Positions follow `size` even when the image is a plain sprite, which ignores it; without
    // nine-slice, `size` therefore has to match the picture.
    const float midY = size.height * 0.5f;
    if (Sprite* icon = Sprite::createWithSpriteFrameName(iconFrame)) {
        icon->setScale(kIconScale);
        button->addNode(icon, Point(kIconX, midY));
    }
    // Registers the label as the button's number, so setBMFontCString can change the price later.
    button->addLblBMFont(LabelBMFont::create(std::to_string(price), kPriceFont),
                         Point(size.width * 0.5f + priceShift, midY));
}
}  // namespace

ZoButton* GameUtils::createNormalBtn(const std::string& frameName, std::function<void(Ref*)> handler,
                                     bool nineSlice, const Size& size, const std::string& captionFrame) {
    ZoButton* button = makePlainButton(frameName, std::move(handler), nineSlice, size);
    // A missing caption picture leaves a working button without a caption.
    if (button) button->addTextSprite(captionFrame, Point(size.width * 0.5f, size.height * 0.5f));
    return button;
}

ZoButton* GameUtils::createBuyBtn(const std::string& frameName, std::function<void(Ref*)> handler,
                                  bool nineSlice, const Size& size, const std::string& iconFrame, int price,
                                  const std::string& captionFrame) {
    ZoButton* button = makePlainButton(frameName, std::move(handler), nineSlice, size);
    if (!button) return nullptr;
    // The shift is negated to make room for the caption. On a button 140 wide the icon stands at
    // 20, the price at 60 and the caption at 110.
    addIconAndPrice(button, size, iconFrame, price, -kPriceShift);
    button->addTextSprite(captionFrame, Point(size.width - kCaptionInset, size.height * 0.5f));
    return button;
}

ZoButton* GameUtils::createBuyBtn(const std::string& frameName, std::function<void(Ref*)> handler,
                                  bool nineSlice, const Size& size, const std::string& iconFrame, int price) {
    ZoButton* button = makePlainButton(frameName, std::move(handler), nineSlice, size);
    // With no caption to avoid, the price moves right, away from the icon: at a width of 140 it
    // stands at 80.
    if (button) addIconAndPrice(button, size, iconFrame, price, kPriceShift);
    return button;
}
