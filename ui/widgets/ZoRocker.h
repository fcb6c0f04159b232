#pragma once
// A virtual joystick: a thumb over a base. While a finger holds it, the thumb follows the finger within
// the radius and the delegate hears the direction every frame; released, the thumb eases back.
// A following joystick stays hidden until touched and centres itself where the touch begins.

#include "engine/scene/Layer.h"

class HRockerDelegate;
namespace tern {
class Sprite;
}

class ZoRocker : public tern::Layer {
public:
    // Touches come at this priority, before the HUD's, and pass on to others.
    static constexpr int kTouchPriority = 0;

    // Made active. With `followTouch` the centre given is ignored.
    static ZoRocker* HRockerWithCenter(const tern::Point& centre, float radius, tern::Sprite* thumb,
                                       tern::Sprite* base, bool followTouch);
    using tern::Layer::init;
    bool init(const tern::Point& centre, float radius, tern::Sprite* thumb, tern::Sprite* base,
              bool followTouch);
    ~ZoRocker() override;

    // Start (stop) taking touches and easing the thumb; nothing happens when already in that state.
    void Active();
    void Inactive();
    bool isActive() const { return active_; }

    // The unit vector from the centre towards where the thumb heads; zero at rest.
    tern::Point getDirection() const;
    // How far the thumb's target is from the centre, 0 to radius.
    float getVelocity() const;

    bool getIsHeld() const { return isHeld_; }
    void setIsHeld(bool held) { isHeld_ = held; }
    HRockerDelegate* getDelegate() const { return delegate_; }
    void setDelegate(HRockerDelegate* delegate) { delegate_ = delegate; }
    const tern::Point& getCentre() const { return centre_; }
    const tern::Point& getCurrent() const { return current_; }
    float getRadius() const { return radius_; }
    tern::Sprite* getThumb() const { return thumb_; }

    bool onTouchBegan(tern::Touch* touch) override;
    void onTouchMoved(tern::Touch* touch) override;
    void onTouchEnded(tern::Touch* touch) override;
    void onTouchCancelled(tern::Touch* touch) override;
    void describe(tern::NodeDescription& description) const override;

private:
    void updatePos(float dt);
    void letGo();
    void reportDirection();

    HRockerDelegate* delegate_ = nullptr;
    tern::Sprite* thumb_ = nullptr;
    tern::Sprite* base_ = nullptr;
    tern::Point centre_;
    tern::Point current_;
    float radius_ = 0;
    bool followTouch_ = false;
    bool active_ = false;
    bool isHeld_ = false;
};
