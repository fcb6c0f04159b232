/*
 * Exercises the node tree: child order, drawing order, cascading of opacity and colour, and above
 * all the removal of nodes from inside callbacks. Probe nodes write their draws and exits into a
 * CallLog, whose sequence the tests compare, and their hooks change the tree in the middle of a
 * traversal. Some tests call visit directly; the others start a scene and advance it with
 * runFrames, which also drives updates, timers and actions.
 */
#include <gtest/gtest.h>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Layer.h"
#include "tests/support/EngineTestSupport.h"

namespace tern {
namespace {

using testing::CallLog;
using testing::runFrames;

// A node that logs its draw and its exit, and runs an optional hook from either.
class Probe : public Node {
public:
    // The log is only pointed to, so it must outlive the node's last draw or exit.
    static Probe* create(CallLog* log, const std::string& name) {
        Probe* p = createObject<Probe>();
        p->log_ = log;
        p->setName(name);
        return p;
    }
    void setName(const std::string& name) { name_ = name; }
    // Logs before the hook runs, so the node's name comes ahead of any exit the hook causes.
    void draw(Renderer&, const AffineTransform&) override {
        log_->add(name_);
        if (onDraw) onDraw();
    }
    // The base class exits first; the hook therefore sees a node whose own exit is done and
    // already logged.
    void onExit() override {
        Node::onExit();
        log_->add(name_ + ".exit");
        if (onExitHook) onExitHook();
    }
    void update(float) override {
        updates++;
        if (onUpdate) onUpdate();
        probeAfterCallback = updates;  // touches the node after the hook ran
    }
    std::function<void()> onDraw, onExitHook, onUpdate;
    int updates = 0;
    // No test reads this. The write itself is the check: on a node freed by its hook, the address
    // sanitiser would report it.
    int probeAfterCallback = 0;

private:
    CallLog* log_ = nullptr;
    std::string name_;
};

class NodeTreeTest : public testing::EngineTest {
protected:
    CallLog log;
    NullRenderer renderer;

    std::vector<int> tagsOf(const Node* parent) {
        std::vector<int> tags;
        for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
        return tags;
    }
    // Starts from neutral values, full opacity and white, so the displayed values come from the
    // nodes alone.
    void visit(Node* root) { root->visit(renderer, AffineTransform::identity(), 255, Color3B::white()); }
};

TEST_F(NodeTreeTest, ChildrenSortByZKeepingInsertionOrderForEqualZ) {
    RefPtr<Node> parent = Node::create();
    const int zs[] = {3, -1, 0, 3, -1, 0, 2};
    for (int i = 0; i < 7; ++i) parent->addChild(Node::create(), zs[i], i);
    // z -1 holds tags 1 and 4, z 0 holds 2 and 5, z 2 holds 6, and z 3 holds 0 and 3.
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{1, 4, 2, 5, 6, 0, 3}));
    // Reordering puts the child behind its new z peers.
    parent->reorderChild(parent->getChildByTag(1), 3);
    // Tag 1 has just gone behind 0 and 3 at z 3; now tag 3 goes behind 4 at z -1, which gives 4,
    // 3, 2, 5, 6, 0, 1.
    parent->getChildByTag(3)->setZOrder(-1);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{4, 3, 2, 5, 6, 0, 1}));
    EXPECT_EQ(parent->getChildByTag(1)->getZOrder(), 3);
}

TEST_F(NodeTreeTest, VisitDrawsNegativeZThenTheNodeThenTheRest) {
    Probe* root = Probe::create(&log, "root");
    root->addChild(Probe::create(&log, "z1"), 1);
    root->addChild(Probe::create(&log, "z-2"), -2);
    root->addChild(Probe::create(&log, "z0"), 0);
    Probe* back = Probe::create(&log, "z-1");
    back->addChild(Probe::create(&log, "z-1.child"), -5);
    root->addChild(back, -1);
    Probe* hidden = Probe::create(&log, "hidden");
    hidden->addChild(Probe::create(&log, "hidden.child"));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    visit(root);
    // z orders count among siblings only: "z-1.child" has -5, yet it is drawn after "z-2", just
    // ahead of its own parent. A hidden node takes its children with it.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"z-2", "z-1.child", "z-1", "root", "z0", "z1"}));
}

TEST_F(NodeTreeTest, RemovingNodesWhileDrawingIsSafe) {
    Scene* scene = startScene();
    Probe* first = Probe::create(&log, "first");
    Probe* second = Probe::create(&log, "second");
    Probe* third = Probe::create(&log, "third");
    Probe* last = Probe::create(&log, "last");
    scene->addChild(first);
    scene->addChild(second);
    second->addChild(third);
    scene->addChild(last);
    // The first removes a later sibling; the third removes its own parent while being drawn.
    first->onDraw = [keep = RefPtr<Probe>(last)] { keep->removeFromParent(); };
    // Runs while both second and third are being drawn, so the traversal must keep them alive
    // until it has left them.
    third->onDraw = [second] { second->removeFromParent(); };
    runFrames(2);
    EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{first}));
    // In the first frame "last" exits before its turn and is never drawn, and third exits ahead of
    // its parent. In the second frame only "first" is left; its hook runs again on the detached
    // "last", which its RefPtr kept alive, and no second exit is logged.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first", "last.exit", "second", "third", "third.exit",
                                                   "second.exit", "first"}));
}

TEST_F(NodeTreeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    root->setColor(Color3B(255, 0, 255));
    mid->setOpacity(128);
    visit(root.get());
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);  // no cascade from root
    root->setCascadeOpacityEnabled(true);
    root->setCascadeColorEnabled(true);
    mid->setCascadeOpacityEnabled(true);
    visit(root.get());
    // 128 × 128 / 255 is about 64. The flag belongs to the parent: root's setting affects mid, and
    // mid's own setting passes the result on to leaf.
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(255, 0, 255));
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::white());  // mid does not cascade colour
}

// --- Removal from callbacks. Each case must leave a sound tree and, under the address sanitiser, touch
// no freed node. ---

TEST_F(NodeTreeTest, NodesRemoveThemselvesSiblingsOrParentsFromUpdates) {
    Scene* scene = startScene();
    Node* parent = Node::create();
    scene->addChild(parent);
    Probe* self = Probe::create(&log, "self");
    Probe* killer = Probe::create(&log, "killer");
    Probe* victim = Probe::create(&log, "victim");
    Probe* orphan = Probe::create(&log, "orphan");
    for (Probe* p : {self, killer, victim}) {
        parent->addChild(p);
        p->scheduleUpdate();
    }
    Node* other = Node::create();
    scene->addChild(other);
    other->addChild(orphan);
    orphan->scheduleUpdate();
    self->onUpdate = [self] { self->removeFromParent(); };
    killer->onUpdate = [killer, victim] {
        victim->removeFromParent();
        // Stays last in the hook, because it destroys the running lambda and its captured
        // pointers. Without it the next frame would use victim again, which nothing here keeps
        // alive.
        killer->onUpdate = nullptr;
    };
    // Removes the parent of the node being updated, so the node leaves the scene along with it.
    orphan->onUpdate = [other] { other->removeFromParent(); };
    runFrames(3);
    EXPECT_EQ(tagsOf(parent).size(), 1u);
    EXPECT_EQ(parent->getChildren()[0], killer);
    // One update per frame: the removals around killer must not make the loop skip it or call it
    // twice.
    EXPECT_EQ(killer->updates, 3);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(NodeTreeTest, NodesRemoveThemselvesFromTimersAndActions) {
    Scene* scene = startScene();
    Node* byTimer = Node::create();
    Node* byRemoveSelf = Node::create();
    Node* byCall = Node::create();
    Node* parentOfCall = Node::create();
    for (Node* n : {byTimer, byRemoveSelf, parentOfCall}) scene->addChild(n);
    parentOfCall->addChild(byCall);
    int calls = 0;
    byTimer->scheduleKeyed(
        "bye",
        [byTimer, &calls](float) {
            // Removing the node drops its timer while the timer's lambda is running, and the next
            // statement still reads a capture, so the scheduler must keep the lambda alive until
            // it returns.
            byTimer->removeFromParent();
            calls++;
        },
        0.1f);
    byRemoveSelf->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                             CallFunc::create([&calls] { calls += 10; })));
    // The first step removes the parent of the node the sequence runs on; the move after it must
    // not go on with a node that was cleaned up.
    byCall->runAction(Sequence::create(CallFunc::create([parentOfCall] { parentOfCall->removeFromParent(); }),
                                       MoveBy::create(1, Point(5, 5))));
    runFrames(30);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The timer adds 1 and the call after RemoveSelf would add 10, so 11 would mean that the
    // sequence ran on.
    EXPECT_EQ(calls, 1);  // the sequence stopped when its node was cleaned up
}

TEST_F(NodeTreeTest, ExitCallbacksMayRemoveNodes) {
    Scene* scene = startScene();
    Node* group = Node::create();
    scene->addChild(group);
    Probe* a = Probe::create(&log, "a");
    Probe* b = Probe::create(&log, "b");
    Probe* c = Probe::create(&log, "c");
    for (Probe* p : {a, b, c}) group->addChild(p);
    // The group is already being removed when a takes out itself and its sibling, and c then
    // removes the group again. Each name may still appear only once in the log.
    a->onExitHook = [a, b] {
        a->removeFromParent();
        b->removeFromParent();
    };
    c->onExitHook = [group] { group->removeFromParent(); };
    scene->removeChild(group);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.exit", "b.exit", "c.exit"}));
    for (Probe* p : {a, b, c}) EXPECT_FALSE(p->isRunning());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, RemovedNodeStopsAndReaddedNodeResumesWithoutCleanup) {
    Scene* scene = startScene();
    // The RefPtr keeps the node alive while it is outside the scene.
    RefPtr<Probe> node = Probe::create(&log, "n");
    scene->addChild(node.get());
    node->scheduleUpdate();
    node->runAction(MoveBy::create(1, Point(60, 0)));
    runFrames(10);
    // Without cleanup the update and the action are kept but paused, so the next 10 frames add
    // nothing to the count.
    scene->removeChild(node.get(), false);
    runFrames(10);
    EXPECT_EQ(node->updates, 10);
    scene->addChild(node.get());
    runFrames(50);
    // 10 frames before the removal and 50 after it make 60. The move reaches its full 60 points
    // over these same frames, so it went on from where it had stopped.
    EXPECT_EQ(node->updates, 60);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    scene->removeChild(node.get(), true);
    scene->addChild(node.get());
    runFrames(5);
    EXPECT_EQ(node->updates, 60);  // cleaned up: nothing left to run
}

TEST_F(NodeTreeTest, RemoveAllChildrenExitsEachOnce) {
    Scene* scene = startScene();
    Probe* a = Probe::create(&log, "a");
    Probe* b = Probe::create(&log, "b");
    scene->addChild(a);
    scene->addChild(b);
    // b leaves during a's exit, while the parent is still going through its children; a second
    // "b.exit" in the log would show that it was visited again.
    a->onExitHook = [b] { b->removeFromParent(); };
    scene->removeAllChildren();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.exit", "b.exit"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace tern
