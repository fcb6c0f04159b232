#pragma once
// The game's one button type: a sprite menu item that shows a press by scaling (never by changing its
// picture), with a caption label and optional decorations (caption picture, bitmap-font number, any node).

#include <string>

#include "engine/input/MenuItem.h"
#include "engine/text/TextAlignment.h"

namespace tern {
class Action;
class LabelBMFont;
class LabelTTF;
class Sprite;
}  // namespace tern

class ZoButton : public tern::MenuItemSprite {
public:
    // The press and release scale actions share this tag, so that a release always replaces the press.
    static constexpr int kPressActionTag = static_cast<int>(0xC0C05002u);
    static constexpr float kPressedScale = 0.9f;
    static constexpr float kPressDuration = 0.5f;

    // The image is a plain sprite of the frame, or with `nineSlice` a nine-slice sprite stretched to `size`.
    // Null when the frame is not loaded.
    static ZoButton* create(const std::string& frameName, const std::string& text, Callback handler,
                            bool nineSlice, const tern::Size& size);
    static ZoButton* create(const std::string& frameName, const std::string& text, Callback handler) {
        return create(frameName, text, std::move(handler), false, tern::Size());
    }
    static ZoButton* create(const std::string& frameName, Callback handler) {
        return create(frameName, "", std::move(handler));
    }
    // A button on an image made by the caller (for one that must stand even when its frame is missing);
    // null without an image.
    static ZoButton* createWithImage(tern::Node* image, const std::string& text, Callback handler);
    bool initWithText(const std::string& text);

    // Replaces the image; the caption and decorations stay where they are.
    void setImage(const std::string& frameName, bool nineSlice, const tern::Size& size);

    void setText(const std::string& text);
    void setTextColor(const tern::Color3B& color);
    void setTextPos(const tern::Point& position);
    void setFontSize(float size);
    void setTextHorizontalAlignment(tern::TextHAlignment alignment);
    // Shows another frame in the caption picture (when there is one).
    void setTextImage(const std::string& frameName);
    // Sets the number label's text; without a number label nothing happens.
    void setBMFontCString(const std::string& text);
    void runMenuAction(tern::Action* action);

    // Decorations, placed in the button's own coordinates.
    void addNode(tern::Node* node, const tern::Point& position);
    void addNode(tern::Node* node, const tern::Point& position, int tag);
    void addTextSprite(const std::string& frameName, const tern::Point& position);
    void addTextSprite(const std::string& frameName, const tern::Point& position, int tag);
    void addLblBMFont(tern::LabelBMFont* label, const tern::Point& position);
    void addScale9Sprite(const std::string& frameName, const tern::Point& position, const tern::Point& size,
                         int z);

    tern::LabelTTF* getTextLabel() const { return textLabel_; }
    tern::LabelBMFont* getNumberLabel() const { return numberLabel_; }
    tern::Sprite* getTextSprite() const { return textSprite_; }

    // A disabled button neither scales nor changes its look.
    void selected() override;
    void unselected() override;
    void describe(tern::NodeDescription& description) const override;

private:
    static tern::Node* makeImage(const std::string& frameName, bool nineSlice, const tern::Size& size);
    void runPressAction(float scale);

    tern::LabelTTF* textLabel_ = nullptr;
    tern::LabelBMFont* numberLabel_ = nullptr;
    tern::Sprite* textSprite_ = nullptr;
};
