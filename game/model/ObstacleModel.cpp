/*
 * Looks up an obstacle's traits by type, and turns a chunk rectangle into a standing point and
 * that point into a hurting box.
 */
#include "game/model/ObstacleModel.h"

namespace obstaclemodel {

namespace {

// Indexed directly by Type, so the rows must keep the enum's order.
const Kind kKinds[] = {
    {tern::Rect(-20, -120, 40, 110), 250, "light"},
    {tern::Rect(-15, 0, 30, 60), 400, "smallthorn"},
    {tern::Rect(-15, 0, 30, 80), 400, "bigthorn"},
};

}  // namespace

const Kind* kindOf(int type) {
    if (type < kLightning || type > kBigThorn) return nullptr;
    return &kKinds[type];
}

tern::Point placeOf(int type, const tern::Rect& object) {
    float cx = object.getMidX();
    return type == kLightning ? tern::Point(cx, object.getMaxY()) : tern::Point(cx, object.getMinY());
}

tern::Rect hurtBox(int type, const tern::Point& at) {
    const Kind* kind = kindOf(type);
    if (!kind) return tern::Rect();
    // A lightning at y 500 hurts from 380 to 490.
    return tern::Rect(at.x + kind->box.getMinX(), at.y + kind->box.getMinY(), kind->box.size.width,
                      kind->box.size.height);
}

}  // namespace obstaclemodel
