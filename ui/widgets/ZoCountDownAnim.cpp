/*
 * Runs two timelines side by side: the sprite plays the pictures and then calls finish, while the
 * overlay itself repeats the step handler. Both use the same interval and picture count, so they
 * stay together. The end handler runs before the overlay removes itself.
 */
#include "ui/widgets/ZoCountDownAnim.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

using namespace tern;

ZoCountDownAnim* ZoCountDownAnim::createWith(ZoCallback end, ZoCallback step, float interval,
                                             const std::vector<std::string>& frames) {
    return createObject<ZoCountDownAnim>(std::move(end), std::move(step), interval, frames);
}

bool ZoCountDownAnim::init(ZoCallback end, ZoCallback step, float interval,
                           const std::vector<std::string>& frames) {
    // The base takes a copy because end is still moved into end_ below.
    if (!ZoDialog::init(end, false)) return false;
    end_ = std::move(end);
    step_ = std::move(step);
    Animation* animation = Animation::create();
    animation->setDelayPerUnit(interval);
    for (const std::string& name : frames) animation->addSpriteFrameWithName(name);

    sprite_ = Sprite::create();
    sprite_->setPosition(400, 320);
    addChild(sprite_, 1);
    sprite_->runAction(
        Sequence::create(Animate::create(animation), CallFunc::create(this, &ZoCountDownAnim::finish)));
    // One step per picture: counting them, rather than repeating until the overlay closes, keeps a step
    // from landing on the same frame as the end when the last interval runs out.
    const size_t steps = animation->getFrames().size();
    // The count comes from the animation, since names that were not found are left out of it. With
    // 3 pictures 1 second apart, steps run at 0, 1 and 2 seconds and the end comes at 3.
    if (step_.isSet() && steps > 0)
        runAction(Repeat::create(
            Sequence::create(CallFunc::create([this] { step_(); }), DelayTime::create(interval)),
            static_cast<unsigned>(steps)));
    return true;
}

void ZoCountDownAnim::finish() {
    RefPtr<ZoCountDownAnim> keep(this);
    end_();
    getRemoved();
}

void ZoCountDownAnim::describe(NodeDescription& description) const {
    description.kind = "ZoCountDownAnim";
}
