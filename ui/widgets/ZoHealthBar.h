#pragma once
// A bar: a background, a fill clipped to the percentage, an optional marker riding on the fill's edge and
// an optional end cap at the far end.

#include "engine/scene/Node.h"

namespace tern {
class Sprite;
}
class ZoClipSprite;

class ZoHealthBar : public tern::Node {
public:
    // The fill is required; the others may be null.
    static ZoHealthBar* nodeWithSprite(tern::Sprite* background, tern::Sprite* fill, int percent,
                                       tern::Sprite* mark, tern::Sprite* end);
    static ZoHealthBar* nodeWithSprite(tern::Sprite* background, tern::Sprite* fill, int percent) {
        return nodeWithSprite(background, fill, percent, nullptr, nullptr);
    }
    using tern::Node::init;
    bool init(tern::Sprite* background, tern::Sprite* fill, int percent, tern::Sprite* mark,
              tern::Sprite* end);

    void setPercent(int percent);
    int getPercent() const { return percent_; }
    // The marker's offset from the fill's edge.
    void setMarkOffset(const tern::Point& offset);
    // The end cap's offset from the bar's far end.
    void setEndOffset(const tern::Point& offset);

    ZoClipSprite* getClip() const { return clip_; }
    tern::Sprite* getMark() const { return mark_; }
    tern::Sprite* getEnd() const { return end_; }
    float getBarWidth() const { return barWidth_; }
    void describe(tern::NodeDescription& description) const override;

private:
    ZoClipSprite* clip_ = nullptr;
    tern::Sprite* mark_ = nullptr;
    tern::Sprite* end_ = nullptr;
    tern::Point markOffset_;
    float barWidth_ = 0;
    int percent_ = 0;
};
