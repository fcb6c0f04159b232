#pragma once
// Steps every running action once per frame, grouped by node, in the order the nodes got their actions.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace tern {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the node; a paused node's actions wait until it resumes. Actions added while
    // the manager steps first move in the next frame.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    // Stops the node's actions and forgets it entirely, pause state included (the node is being destroyed).
    void forgetTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    size_t totalRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    Element& makeElement(Node* target);
    void drop(Element& element);
    void removeAt(Element& element, size_t index);
    void collect();
    bool addedThisFrame(const Action* action) const;

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    // Actions started while the manager steps, which wait for the next frame. Only compared, never used:
    // one freed meanwhile is harmless.
    std::vector<const Action*> addedThisFrame_;
    bool updating_ = false;
    bool hasGarbage_ = false;
};

}  // namespace tern
