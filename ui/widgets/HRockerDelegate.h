#pragma once
// What a joystick tells the object steering with it. The joystick never owns or deletes its delegate.

#include "engine/base/Geometry.h"

class ZoRocker;

class HRockerDelegate {
public:
    // A finger took hold of the joystick.
    virtual void onRockerPressed(ZoRocker* /*rocker*/) {}
    // The direction the thumb points in, as a unit vector; sent while the joystick is held.
    virtual void onRockerDirection(ZoRocker* rocker, const tern::Point& direction) = 0;
    // The finger let go; the thumb eases back to the centre.
    virtual void onRockerReleased(ZoRocker* rocker) = 0;

protected:
    ~HRockerDelegate() = default;
};
