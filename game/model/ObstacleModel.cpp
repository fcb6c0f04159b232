#include "game/model/ObstacleModel.h"

namespace obstaclemodel {

namespace {

const Spec kSpecs[] = {
    {tern::Rect(-20, -120, 40, 110), 250, "light"},
    {tern::Rect(-15, 0, 30, 60), 400, "smallthorn"},
    {tern::Rect(-15, 0, 30, 80), 400, "bigthorn"},
};

}  // namespace

const Spec* specOf(int type) {
    if (type < kLightning || type > kBigThorn) return nullptr;
    return &kSpecs[type];
}

tern::Point placeOf(int type, const tern::Rect& object) {
    float cx = object.getMidX();
    return type == kLightning ? tern::Point(cx, object.getMaxY()) : tern::Point(cx, object.getMinY());
}

tern::Rect hurtBox(int type, const tern::Point& at) {
    const Spec* spec = specOf(type);
    if (!spec) return tern::Rect();
    return tern::Rect(at.x + spec->box.getMinX(), at.y + spec->box.getMinY(), spec->box.size.width,
                      spec->box.size.height);
}

}  // namespace obstaclemodel
