#include "game/CollisionList.h"

#include <cstdio>

namespace {

tern::Rect rectOf(const tern::Dictionary* object) {
    return tern::Rect(object->floatValue("x"), object->floatValue("y"), object->floatValue("width"),
                      object->floatValue("height"));
}

}  // namespace

CollisionList::CollisionList() : objects_(tern::Array::create()) {}

void CollisionList::add(tern::Dictionary* object) {
    if (!object) return;
    objects_->addObject(object);
    rects_.push_back(rectOf(object));
}

void CollisionList::removeAt(size_t index) {
    if (index >= rects_.size()) return;
    objects_->removeObjectAtIndex(index);
    rects_.erase(rects_.begin() + static_cast<long>(index));
}

void CollisionList::clear() {
    objects_->removeAllObjects();
    rects_.clear();
}

// Walked from the end so that removing an entry does not disturb the walk.
void CollisionList::removeLeftOfScreen(float layerX) {
    for (size_t i = rects_.size(); i-- > 0;) {
        if (layerX + rects_[i].getMaxX() < 0) removeAt(i);
    }
}

// The text is rewritten from the moved plain value, so that both forms keep holding the same number.
void CollisionList::shift(float dx) {
    char text[48];
    for (size_t i = 0; i < rects_.size(); ++i) {
        rects_[i].origin.x += dx;
        std::snprintf(text, sizeof text, "%f", rects_[i].origin.x);
        objects_->at<tern::Dictionary>(i)->setObject(text, "x");
        rects_[i].origin.x = objects_->at<tern::Dictionary>(i)->floatValue("x");
    }
}
