#pragma once
// The rectangles the hero collides with. Each is kept as the map object it came from (its numbers as
// text, as the chunk files hold them) and as a plain rectangle read from that text once, when it is
// added, so that the per-frame passes never parse text and still see exactly the numbers the text
// holds. Both forms change together: there is no other way to change the list.

#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "game/model/HeroModel.h"

class CollisionList {
public:
    CollisionList();

    void add(tern::Dictionary* object);
    void removeAt(size_t index);
    void clear();
    // Takes away every rectangle whose right edge has left the screen, the layer being at layerX.
    void removeLeftOfScreen(float layerX);
    // Moves every rectangle by dx, in both forms.
    void shift(float dx);

    size_t count() const { return rects_.size(); }
    bool empty() const { return rects_.empty(); }
    const tern::Array* getObjects() const { return objects_.get(); }
    const tern::Dictionary* objectAt(size_t index) const { return objects_->at<tern::Dictionary>(index); }
    const heromodel::Rects& rects() const { return rects_; }

private:
    tern::RefPtr<tern::Array> objects_;
    heromodel::Rects rects_;
};
