/*
 * Holds a finger's id with its start, previous and current positions; each moveTo shifts the
 * current position into the previous one, so getDelta covers just the latest step.
 */
#pragma once
// One finger on the screen, in design points with the origin at the bottom left.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace tern {

class Touch : public Ref {
public:
    static Touch* create(int id, Point location) { return createObject<Touch>(id, location); }
    bool init(int id, Point location) {
        id_ = id;
        // All three start equal, so the delta is zero until the first moveTo.
        location_ = previous_ = start_ = location;
        return true;
    }

    int getID() const { return id_; }
    Point getLocation() const { return location_; }
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    Point getDelta() const { return location_ - previous_; }

    void moveTo(Point location) {
        // Must come before location_ is overwritten: moving from (10, 10) to (13, 14) leaves a
        // delta of (3, 4).
        previous_ = location_;
        location_ = location;
    }

private:
    friend class ObjectFactory;
    Touch() = default;

    int id_ = 0;
    Point location_;
    Point previous_;
    Point start_;
};

}  // namespace tern
