#pragma once
// A modal overlay that plays a few pictures one interval apart ("3", "2", "1"), then calls its end
// handler and closes. A step handler, when given, runs with every picture (a tick sound). The most
// recent one is reachable through getCurCountDownAnim, so that the back key can wait for it.

#include <string>
#include <vector>

#include "ui/widgets/CurrentInstance.h"
#include "ui/widgets/ZoDialog.h"

namespace tern {
class Sprite;
}

class ZoCountDownAnim : public ZoDialog, public CurrentInstance<ZoCountDownAnim> {
public:
    // `frames` are names in the sprite-frame cache; missing ones are left out (the cache logs them).
    template <typename E, typename S>
    static ZoCountDownAnim* create(E* endTarget, ZoMethod<E> endHandler, S* stepTarget,
                                   ZoMethod<S> stepHandler, float interval,
                                   const std::vector<std::string>& frames) {
        return createWith(ZoCallback(endTarget, endHandler), ZoCallback(stepTarget, stepHandler), interval,
                          frames);
    }
    template <typename E>
    static ZoCountDownAnim* create(E* endTarget, ZoMethod<E> endHandler, float interval,
                                   const std::vector<std::string>& frames) {
        return createWith(ZoCallback(endTarget, endHandler), ZoCallback(), interval, frames);
    }
    static ZoCountDownAnim* createWith(ZoCallback end, ZoCallback step, float interval,
                                       const std::vector<std::string>& frames);

    using ZoDialog::init;
    bool init(ZoCallback end, ZoCallback step, float interval, const std::vector<std::string>& frames);

    static ZoCountDownAnim* getCurCountDownAnim() { return current(); }
    tern::Sprite* getSprite() const { return sprite_; }
    void describe(tern::NodeDescription& description) const override;

private:
    void finish();

    tern::Sprite* sprite_ = nullptr;
    ZoCallback end_;
    ZoCallback step_;
};
