/*
 * Implements the scene tree: ownership of children, cached transforms, entering and leaving the
 * running scene, timers and actions, and drawing. A parent retains its children, while a child's
 * parent pointer holds no reference. Changes only mark the child order or the local transform
 * dirty, and the next reader recomputes them. Adding to a running node enters the child at once;
 * otherwise it enters with its parent. Timers and actions belong to the shared scheduler and
 * action manager, which are paused and resumed as the node exits and enters.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"

namespace tern {

namespace {
// Shared by all nodes and only ever raised, so no two insertions or reorderings get the same
// number.
uint64_t g_nextArrival = 0;

Scheduler& scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager& actionManager() {
    return Director::getInstance()->getActionManager();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children outlive a parent only through references held elsewhere; they must not point back.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // A node can be destroyed after the director is gone, and then there is nothing to forget it.
    // Otherwise both must drop it, because scheduled callbacks hold a plain pointer to the node.
    if (Director::hasInstance()) {
        scheduler().forgetTarget(this);
        actionManager().forgetTarget(this);
    }
}

// --- Hierarchy ---

void Node::addChild(Node* child) {
    // Null is passed on with placeholder values so that the full overload logs it in one place.
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this || child->parent_) {
        log(LogLevel::Error, "addChild: child is null, this node, or already has a parent");
        return;
    }
    insertChild(child, zOrder);
    // Tag and parent are set before onEnter, so the child's callbacks can already rely on them.
    child->tag_ = tag;
    child->parent_ = this;
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->retain();
    child->zOrder_ = zOrder;
    child->orderOfArrival_ = g_nextArrival++;
    children_.push_back(child);
    reorderDirty_ = true;
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // Off the list first, so that exit callbacks that remove the child again (or walk the siblings) find
    // it gone; the reference keeps it alive through those callbacks.
    RefPtr<Node> keep(child);
    // Erasing first also means the index is used before any callback can change the list. The
    // child's parent_ still points here during the callbacks, so addChild refuses it until they
    // are done.
    children_.erase(children_.begin() + static_cast<long>(index));
    if (child->running_) child->onExit();
    // Without cleanup, the timers and actions stay paused by onExit, and adding the child to a
    // running parent resumes them.
    if (cleanup) child->cleanup();
    if (child->parent_ == this) child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Only the children present now: ones added by exit callbacks stay.
    for (const RefPtr<Node>& child : childrenSnapshot()) removeChild(child.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A fresh number moves the child behind its equals. With three children at z 0 numbered 0, 1
    // and 2, reordering the first to z 0 gives it 3, and it is drawn last.
    child->orderOfArrival_ = g_nextArrival++;
    reorderDirty_ = true;
}

void Node::setZOrder(int z) {
    // Going through the parent marks its order dirty. Without a parent the value is just kept, and
    // addChild(child) uses it later.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!reorderDirty_) return;
    // std::sort does not keep equal elements in place, so the arrival number decides ties and
    // makes the order definite.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// When several children share the tag, the first in draw order is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

// The walk starts at the node's parent, so a node is not its own ancestor, and null gives false.
bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

// --- Geometry ---

void Node::setPosition(const Point& position) {
    position_ = position;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Point& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

Point Node::getAnchorPointInPoints() const {
    return Point(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    // The anchor in points depends on the size, so the transform has to be rebuilt too.
    transformDirty_ = true;
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    transformDirty_ = true;
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    transformDirty_ = true;
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

// Only the local transform is cached. World transforms are composed on request, so moving a parent
// needs no invalidation of its descendants.
const AffineTransform& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // parent point = position + R·S·(local − anchor); a node that ignores its anchor puts its corner there.
    Point anchor = getAnchorPointInPoints();
    // Take size 100 × 50, anchor (0.5, 0.5) and position (200, 100). Normally the corner lands at
    // (150, 75). With the anchor ignored, origin is (250, 125) and the corner lands at (200, 100).
    // At scale 2 that corner moves to (150, 75), since scaling still works about the anchor.
    Point origin = ignoreAnchor_ ? position_ + anchor : position_;
    // Negated because rotation is clockwise while y points up: at 90 degrees, c is 0 and s is -1,
    // so local (1, 0) turns to (0, -1).
    float radians = -rotation_ * static_cast<float>(M_PI) / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    if (rotation_ == 0) c = 1, s = 0;
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Point Node::convertToNodeSpace(const Point& world) const {
    return worldToNodeTransform().apply(world);
}

Point Node::convertToWorldSpace(const Point& local) const {
    return nodeToWorldTransform().apply(local);
}

Point Node::convertToNodeSpaceAR(const Point& world) const {
    // For a 100 × 50 node anchored at its centre, the bottom-left corner comes out as (-50, -25).
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- Running state ---

// The walks below go over a snapshot: a callback may add, remove or reorder children (its siblings too).

void Node::onEnter() {
    // Set before the walk, so a child added by a callback is entered by addChild. The running
    // check below then skips a snapshot child that was removed and added again meanwhile. This
    // node's own timers resume only after its children have entered.
    running_ = true;
    for (const RefPtr<Node>& child : childrenSnapshot())
        if (child->parent_ == this && !child->running_) child->onEnter();
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    for (const RefPtr<Node>& child : childrenSnapshot())
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the walk, so a child added by an exit callback is not entered.
    running_ = false;
    for (const RefPtr<Node>& child : childrenSnapshot())
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    for (const RefPtr<Node>& child : childrenSnapshot())
        if (child->parent_ == this) child->cleanup();
}

// --- Actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // For a node that is not running the last argument is true, and its actions wait for the
    // resume in onEnter.
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}
size_t Node::numberOfRunningActions() const {
    return actionManager().numberOfRunningActionsInTarget(this);
}

// --- Scheduling ---

void Node::scheduleUpdateWithPriority(int priority) {
    // Paused before scheduling, so a timer set up outside the running scene does not fire until
    // onEnter resumes the node.
    if (!running_) scheduler().pauseTarget(this);
    scheduler().scheduleUpdate(this, priority, keepingAlive([this](float dt) { update(dt); }));
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::scheduleKeyed(const std::string& key, UpdateFn fn, float interval, unsigned repeat, float delay) {
    if (!running_) scheduler().pauseTarget(this);
    scheduler().schedule(this, key, keepingAlive(std::move(fn)), interval, repeat, delay);
}

UpdateFn Node::keepingAlive(UpdateFn fn) {
    // The reference lasts only for the call. Holding one in the closure would keep the node alive
    // for as long as it was scheduled.
    return [this, fn = std::move(fn)](float dt) {
        RefPtr<Node> keep(this);
        fn(dt);
    };
}

void Node::unscheduleKeyed(const std::string& key) {
    scheduler().unschedule(this, key);
}

bool Node::isScheduledKeyed(const std::string& key) const {
    return scheduler().isScheduled(this, key);
}

void Node::unscheduleAllSelectors() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// --- Drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 const Color3B& parentColor) {
    // Skips the whole subtree, and the displayed colour and opacity keep their last values.
    if (!visible_) return;
    // Products are taken as int, so they do not wrap at 8 bits; the division rounds down. Opacity
    // 128 under a parent's 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parentColor.r / 255),
                              static_cast<uint8_t>(color_.g * parentColor.g / 255),
                              static_cast<uint8_t>(color_.b * parentColor.b / 255));
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    sortAllChildren();

    // Without cascading, children start again from full opacity and white, although this node
    // itself is still affected by its parent.
    uint8_t passOpacity = cascadeOpacity_ ? displayedOpacity_ : 255;
    Color3B passColor = cascadeColor_ ? displayedColor_ : Color3B::white();
    // Index loops with a retained child: a draw hook may remove nodes while we walk.
    size_t i = 0;
    // The index carries over to the second loop. With children at z -1, 0 and 2, the first is
    // visited here, then this node draws, then the other two follow on top.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        RefPtr<Node> child(children_[i]);
        child->visit(renderer, toWorld, passOpacity, passColor);
    }
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) {
        RefPtr<Node> child(children_[i]);
        child->visit(renderer, toWorld, passOpacity, passColor);
    }
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::describe(NodeDescription& description) const {
    description.kind = "Node";
}

}  // namespace tern
