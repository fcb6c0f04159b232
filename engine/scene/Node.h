#pragma once
// A node of the scene graph: a transform, children ordered by z, and what runs on it (updates, actions).

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"

namespace tern {

class Action;
class ActionManager;
class Renderer;
class Touch;

// What a node tells about itself for the headless host's tree dump.
struct NodeDescription {
    using Value = std::variant<std::string, double, bool>;
    std::string kind = "Node";
    std::map<std::string, Value> extra;  // e.g. "frame", "text", "enabled"
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    Node();
    static Node* create() { return createObject<Node>(); }
    virtual bool init() { return true; }
    ~Node() override;

    // --- Hierarchy. Adding retains the child; removing releases it. ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // `cleanup` also stops the child's actions and timers (and those of its subtree).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    // Puts the children in draw order: by z, equal z in the order they were added or reordered.
    void sortAllChildren() { sortChildrenIfNeeded(); }

    Node* getChildByTag(int tag) const;
    // The children in draw order.
    const std::vector<Node*>& getChildren() const {
        sortChildrenIfNeeded();
        return children_;
    }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isAncestorOf(const Node* node) const;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);

    // A small integer mark and a retained object the owner can hang on the node.
    int getUserData() const { return userData_; }
    void setUserData(int value) { userData_ = value; }
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }

    // --- Geometry. ---
    const Point& getPosition() const { return position_; }
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }

    // Normalised: (0, 0) bottom-left, (0.5, 0.5) centre of the content.
    const Point& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Point& anchor);
    Point getAnchorPointInPoints() const;
    // Layers and scenes place their bottom-left corner at the position whatever their anchor.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void ignoreAnchorPointForPosition(bool ignore);

    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);

    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }

    // --- Colour and opacity. A cascading node passes its displayed values down to its children. ---
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }

    // --- Transforms and space conversion. ---
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Point convertToNodeSpace(const Point& world) const;
    Point convertToWorldSpace(const Point& local) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Point convertToNodeSpaceAR(const Point& world) const;
    Point convertToWorldSpaceAR(const Point& local) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // --- Running state. ---
    bool isRunning() const { return running_; }
    // Called when the node joins (or leaves) the running scene; overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops the node's and its subtree's actions and timers.
    virtual void cleanup();

    // --- Actions. ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // --- Scheduling. Timers are keyed by the member function they call. ---
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    template <typename T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleKeyed(
            keyOf(fn), [self, fn](float dt) { (self->*fn)(dt); }, interval, repeat, delay);
    }
    template <typename T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        schedule(fn, 0, 0, delay);
    }
    template <typename T>
    void unschedule(void (T::*fn)(float)) {
        unscheduleKeyed(keyOf(fn));
    }
    template <typename T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isScheduledKeyed(keyOf(fn));
    }
    // The same with a function object under a chosen key.
    void scheduleKeyed(const std::string& key, UpdateFn fn, float interval = 0,
                       unsigned repeat = kRepeatForever, float delay = 0);
    void unscheduleKeyed(const std::string& key);
    bool isScheduledKeyed(const std::string& key) const;
    void unscheduleAllSelectors();

    // Pauses (resumes) this node's update, timers and actions together.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- Drawing. ---
    // Visits the subtree: children below z 0, then this node's draw, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       const Color3B& parentColor);
    // Draws this node alone, with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    virtual void describe(NodeDescription& description) const;

private:
    template <typename F>
    static std::string keyOf(F fn) {
        return std::string(reinterpret_cast<const char*>(&fn), sizeof(fn));
    }
    void insertChild(Node* child, int zOrder);
    void detachChild(size_t index, bool cleanup);
    // Sorting is deferred until the order is looked at, so that adding many children stays cheap.
    void sortChildrenIfNeeded() const;
    std::vector<RefPtr<Node>> childrenSnapshot() const { return {children_.begin(), children_.end()}; }
    // Runs a scheduled callback with the node kept alive: it may remove the node from the tree.
    UpdateFn keepingAlive(UpdateFn fn);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool reorderDirty_ = false;
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int userData_ = 0;
    RefPtr<Ref> userObject_;

    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;

    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_;
    Color3B displayedColor_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
};

}  // namespace tern
