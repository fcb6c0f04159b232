/*
 * Connects a node's running state to the touch and key dispatchers, and adds a variant that fills
 * its rectangle with one colour. The enabled flags hold what is wanted, while registration exists
 * only between onEnter and onExit. Setters called on a stopped layer therefore just store the
 * value, and onEnter acts on it later. On a running layer they update the dispatcher at once.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace tern {

namespace {
TouchDispatcher& touchDispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}
KeyDispatcher& keyDispatcher() {
    return Director::getInstance()->getKeyDispatcher();
}
}  // namespace

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    // With the anchor ignored for placing, the centre still serves as the pivot for scaling and
    // rotation.
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() = default;

void Layer::registerWithTouchDispatcher() {
    touchDispatcher().addTargetedHandler(this, touchPriority_, touchMode_ == TouchMode::OneByOne);
}

void Layer::unregisterTouches() {
    touchDispatcher().removeHandler(this);
}

void Layer::reregisterTouches() {
    // A layer that is stopped or has touches off has no registration to renew; onEnter will read
    // the new priority and mode.
    if (!touchEnabled_ || !isRunning()) return;
    unregisterTouches();
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    // Setting the same value again must not register the layer a second time.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterTouches();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    reregisterTouches();
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    reregisterTouches();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        keyDispatcher().addHandler(this);
    } else {
        keyDispatcher().removeHandler(this);
    }
}

// Claims no touch by default, so a subclass has to override this to receive one.
bool Layer::onTouchBegan(Touch*) {
    return false;
}

void Layer::onEnter() {
    // Registers before Node::onEnter enters the children, so a parent layer reaches the dispatcher
    // ahead of the layers inside it.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) keyDispatcher().addHandler(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterTouches();
    if (keypadEnabled_) keyDispatcher().removeHandler(this);
    Node::onExit();
}

void Layer::describe(NodeDescription& description) const {
    description.kind = "Layer";
}

// --- LayerColor ---

LayerColor* LayerColor::create(const Color4B& color) {
    return createObjectWith<LayerColor>([&](LayerColor& layer) { return layer.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createObjectWith<LayerColor>(
        [&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would reach LayerColor::init, which calls
    // initWithColor again without end. It also sets the window size, so the requested size has to
    // be set afterwards.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size& size = getContentSize();
    // Uses the displayed values that visit computes just before draw, so cascaded fading and
    // tinting from the parents show up here.
    Color3B c = getDisplayedColor();
    Color4B tint(c, getDisplayedOpacity());
    if (tint.a == 0) return;
    // Corners run bottom-left, bottom-right, top-left, top-right. Each is transformed separately,
    // so a rotated layer fills a rotated rectangle.
    Vertex quad[4] = {
        {nodeToWorld.apply(Point(0, 0)), Point(0, 0), tint},
        {nodeToWorld.apply(Point(size.width, 0)), Point(1, 0), tint},
        {nodeToWorld.apply(Point(0, size.height)), Point(0, 1), tint},
        {nodeToWorld.apply(Point(size.width, size.height)), Point(1, 1), tint},
    };
    renderer.drawQuad(nullptr, quad);
}

void LayerColor::describe(NodeDescription& description) const {
    description.kind = "LayerColor";
}

}  // namespace tern
