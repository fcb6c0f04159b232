#pragma once
// A full-screen node that can take touches and the back and menu keys.

#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace tern {

class Layer : public Node, public TouchHandler, public KeyHandler {
public:
    // One by one: targeted touches, claimed ones swallowed. All at once: claimed touches pass on.
    enum class TouchMode { OneByOne, AllAtOnce };

    static Layer* create() { return createObject<Layer>(); }
    bool init() override;
    ~Layer() override;

    // Touches reach the layer while it is running and enabled.
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchEnabled(bool enabled);
    int getTouchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchMode(TouchMode mode);
    // Registers this layer with the touch dispatcher; override to choose another priority or swallowing.
    virtual void registerWithTouchDispatcher();

    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void setKeypadEnabled(bool enabled);

    bool onTouchBegan(Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    void describe(NodeDescription& description) const override;

private:
    void unregisterTouches();
    void reregisterTouches();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    int touchPriority_ = 0;
    TouchMode touchMode_ = TouchMode::OneByOne;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDescription& description) const override;
};

}  // namespace tern
