#pragma once
// The obstacles as plain rules over plain values: a lightning hangs from the top of its chunk
// rectangle and strikes the space below it, a thorn stands on the bottom of its rectangle; each
// springs up once the hero comes within its range, and its box hurts from the start. The run's
// obstacles and the level validator use exactly these rules.

#include "engine/base/Geometry.h"

namespace obstaclemodel {

enum Type { kLightning = 0, kSmallThorn = 1, kBigThorn = 2 };

struct Kind {
    tern::Rect box;  // relative to the obstacle's position
    float ariseRange;
    const char* armature;
};

// Null for a type that makes no obstacle.
const Kind* kindOf(int type);
// Where the obstacle of a chunk rectangle (x, y the bottom-left corner) stands.
tern::Point placeOf(int type, const tern::Rect& object);
// The obstacle springs up once the hero is nearer than its range.
inline bool arises(float heroX, float obstacleX, float ariseRange) {
    return heroX + ariseRange > obstacleX;
}
// The box that hurts, in the coordinates of the obstacle's position; empty for an unknown type.
tern::Rect hurtBox(int type, const tern::Point& at);

}  // namespace obstaclemodel
