#pragma once
// Beside the start button: the picture and name of the random item the next run will have. Hidden
// until a treasure box has been opened, and again once a run has started.

#include "engine/scene/Node.h"

namespace tern {
class LabelTTF;
class Sprite;
}  // namespace tern

class RandomItemBadge : public tern::Node {
public:
    static constexpr int kBackgroundTag = 100;
    static constexpr int kPictureTag = 101;
    static constexpr int kNameTag = 102;
    // The badge appears this long after the box dialog has closed.
    static constexpr float kShowDelay = 0.4f;

    static RandomItemBadge* create() { return tern::createObject<RandomItemBadge>(); }
    bool init() override;

    // Shows the item of the random id after the delay; an id of no table leaves the badge hidden.
    void showItem(int randomId);
    void hideItem();

    tern::Sprite* getPicture() const { return picture_; }
    tern::LabelTTF* getName() const { return name_; }

    void describe(tern::NodeDescription& description) const override;

private:
    tern::Sprite* picture_ = nullptr;
    tern::LabelTTF* name_ = nullptr;
};
