#pragma once
// The run's floating origin. World objects hold x relative to the origin (local x), small enough for a
// float to hold exactly; the origin's own offset is a double. Once the world has scrolled far, every
// object that holds a world x is moved back by the same whole number of points and the offset grows
// by it, which leaves every screen position and every local difference exactly as it was. Rules that
// read an absolute x (the speed levels, the distance shown, the death band) read offset + local x.

class GameLayer;

class WorldOrigin {
public:
    // The scroll (points) past which the world is moved back.
    static constexpr float kShiftDistance = 65536;

    explicit WorldOrigin(GameLayer& layer) : layer_(layer) {}

    double getOffset() const { return offset_; }
    double absoluteX(float localX) const { return offset_ + localX; }
    // Puts the hero at this absolute x without moving anything in the world.
    void placeHeroAt(double absoluteX);
    // Moves the world back when it has scrolled past the shift distance.
    void update();
    // Moves every object that holds a world x left by dx whole points.
    void shift(float dx);

private:
    void shiftLayerChildren(float dx);
    void shiftDetachedListMembers(float dx);

    GameLayer& layer_;
    double offset_ = 0;
};
