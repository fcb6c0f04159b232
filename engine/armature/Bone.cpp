/*
 * Combines a bone's rest pose with its animated delta and its parent's world pose, then places the
 * sprite. Setters only record a change in poseDirty_; updateWorldPose does the maths. It has to
 * run for a parent before its children, because they read the parent's world_ and
 * changedThisUpdate_.
 */
#include "engine/armature/Bone.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace tern {

namespace {

// (x, y) turned clockwise by `degrees`.
Point rotateClockwise(float x, float y, float degrees) {
    if (degrees == 0) return Point(x, y);
    float radians = degrees * static_cast<float>(M_PI) / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    // Clockwise with y pointing up: (1, 0) turned by 90 degrees becomes (0, -1).
    return Point(x * c + y * s, -x * s + y * c);
}

bool samePose(const BonePose& a, const BonePose& b) {
    return a.x == b.x && a.y == b.y && a.rotation == b.rotation && a.scaleX == b.scaleX &&
           a.scaleY == b.scaleY;
}

}  // namespace

Bone* Bone::create(Armature* armature, const BoneData& data, Bone* parent) {
    return createObject<Bone>(armature, data, parent);
}

bool Bone::init(Armature* armature, const BoneData& data, Bone* parent) {
    armature_ = armature;
    data_ = &data;
    parent_ = parent;
    sprite_ = Sprite::create();
    if (!sprite_) return false;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const DisplayData& display : data.displays) {
        if (!cache->hasSpriteFrame(display.frameName))
            log(LogLevel::Warning, "armature bone \"%s\": no sprite frame \"%s\"; that display draws nothing",
                data.name.c_str(), display.frameName.c_str());
        // A missing frame still takes a slot, so an index into frames_ matches the same index into
        // displays.
        frames_.emplace_back(
            cache->hasSpriteFrame(display.frameName) ? cache->spriteFrameByName(display.frameName) : nullptr);
    }
    displayIndex_ = data.restDisplay;
    // Called directly because changeDisplayByIndex returns early for -1, the initial index, and
    // would not hide the sprite.
    applyDisplay();
    return true;
}

void Bone::changeDisplayByIndex(int index) {
    if (index < -1 || index >= static_cast<int>(data_->displays.size())) {
        log(LogLevel::Warning, "armature bone \"%s\" has no display %d", data_->name.c_str(), index);
        return;
    }
    if (index == displayIndex_) return;
    displayIndex_ = index;
    applyDisplay();
    poseDirty_ = true;  // the new display may sit elsewhere on the bone
}

void Bone::setAnimatedPose(const BonePose& delta, float alpha, int displayIndex) {
    if (!samePose(delta, delta_)) {
        delta_ = delta;
        poseDirty_ = true;
    }
    if (alpha != alpha_) {
        alpha_ = alpha;
        // alpha has to lie in 0..255 to fit the cast; a blended 127.5 rounds to 128.
        sprite_->setOpacity(static_cast<uint8_t>(std::lround(alpha)));
    }
    changeDisplayByIndex(displayIndex);
}

void Bone::applyDisplay() {
    SpriteFrame* frame = displayIndex_ >= 0 ? frames_[static_cast<size_t>(displayIndex_)].get() : nullptr;
    if (!frame) {
        sprite_->setVisible(false);
        return;
    }
    sprite_->setDisplayFrame(frame);
    sprite_->setBlendMode(data_->displays[static_cast<size_t>(displayIndex_)].additive ? BlendMode::Additive
                                                                                       : BlendMode::Alpha);
    sprite_->setVisible(true);
}

bool Bone::updateWorldPose(const Point& origin, bool force) {
    // Stored even when nothing changed, since children read it later in the same pass; a stale
    // true would make them recompute.
    changedThisUpdate_ = force || poseDirty_ || (parent_ && parent_->changedThisUpdate_);
    if (!changedThisUpdate_) return false;
    const BonePose& rest = data_->rest;
    BonePose local{rest.x + delta_.x, rest.y + delta_.y, rest.rotation + delta_.rotation,
                   rest.scaleX * delta_.scaleX, rest.scaleY * delta_.scaleY};
    if (parent_) {
        const BonePose& p = parent_->world_;
        // The parent's scale applies before its rotation. With a parent at (10, 0), scale 2 and
        // rotation 90, a local (5, 0) scales to (10, 0), turns to (0, -10) and lands at (10, -10).
        Point at = rotateClockwise(local.x * p.scaleX, local.y * p.scaleY, p.rotation);
        world_ = BonePose{p.x + at.x, p.y + at.y, p.rotation + local.rotation, p.scaleX * local.scaleX,
                          p.scaleY * local.scaleY};
    } else {
        world_ = local;
    }
    placeSprite(origin);
    poseDirty_ = false;
    return true;
}

void Bone::placeSprite(const Point& origin) {
    Point offset = displayIndex_ >= 0 ? data_->displays[static_cast<size_t>(displayIndex_)].offset : Point();
    // The display's offset is in the bone's own space, so it follows the bone's full world scale
    // and rotation.
    Point at = rotateClockwise(offset.x * world_.scaleX, offset.y * world_.scaleY, world_.rotation);
    sprite_->setPosition(origin + Point(world_.x, world_.y) + at);
    sprite_->setRotation(world_.rotation);
    sprite_->setScaleX(world_.scaleX);
    sprite_->setScaleY(world_.scaleY);
}

}  // namespace tern
