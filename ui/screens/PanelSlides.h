#pragma once
// The hub's three sliding groups: the item-shop panel and the side buttons come in together while the
// ranking panel leaves, and back. A group that comes in waits 0.4 s first, so the other has left.

#include "engine/base/Geometry.h"

namespace tern {
class Node;
}

class PanelSlides {
public:
    static constexpr float kSlideSeconds = 0.4f;
    // Which panel the hub shows.
    enum Content { kRanking = 0, kStore = 1 };
    // Slide modes: 0 comes to rest, 1 leaves.
    enum Mode { kShow = 0, kHide = 1 };
    static const tern::Point kRest;
    static const tern::Point kStoreHidden;
    static const tern::Point kSideHidden;
    static const tern::Point kRankHidden;

    PanelSlides() = default;
    PanelSlides(tern::Node* store, tern::Node* side, tern::Node* rank)
        : store_(store), side_(side), rank_(rank) {}

    void playStoreAnim(int mode);
    void playRankAnim(int mode);
    // Stops every slide and puts each group where `content` wants it.
    void snapTo(int content);
    // True while a slide of the group runs (or waits for the other group to leave).
    static bool isSliding(const tern::Node* group);

private:
    static void slide(tern::Node* group, const tern::Point& to, bool waitFirst);

    tern::Node* store_ = nullptr;
    tern::Node* side_ = nullptr;
    tern::Node* rank_ = nullptr;
};
