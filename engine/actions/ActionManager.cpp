/*
 * Keeps one element per node, found through index_ and stepped in the order of elements_. Removing
 * an action only empties its slot and dropping an element during an update only marks it dead, so
 * the positions update() is walking stay valid. collect() later closes the gaps in both lists.
 * Outside an update drop() collects at once, while a slot emptied by a single removal waits for
 * the next collection.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace tern {

struct ActionManager::Element {
    Node* target = nullptr;
    std::vector<RefPtr<Action>> actions;  // null slots were removed during an update
    bool paused = false;
    bool dead = false;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

// The paused argument counts only when the node has no element yet; an existing element keeps its
// own state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        element = &makeElement(target);
        element->paused = paused;
    }
    element->actions.push_back(action);
    // An element further along the walk has its actions counted only when update() reaches it, so
    // without this list an action added to it would already move in this frame.
    if (updating_) addedThisFrame_.push_back(action);
    action->startWithTarget(target);
}

bool ActionManager::addedThisFrame(const Action* action) const {
    return !addedThisFrame_.empty() &&
           std::find(addedThisFrame_.begin(), addedThisFrame_.end(), action) != addedThisFrame_.end();
}

ActionManager::Element& ActionManager::makeElement(Node* target) {
    elements_.push_back(std::make_unique<Element>());
    Element& element = *elements_.back();
    element.target = target;
    index_[target] = &element;
    return element;
}

// The local reference keeps the action alive through stop(). The slot is emptied first, so a
// removal made from inside stop() finds nothing here and does not stop the action twice.
void ActionManager::removeAt(Element& element, size_t index) {
    RefPtr<Action> action = element.actions[index];
    if (!action) return;
    element.actions[index] = nullptr;
    hasGarbage_ = true;
    action->stop();
}

// The element is looked up through the action's own target. An action run inside a sequence has a
// target but no slot here, so the call leaves it alone.
void ActionManager::removeAction(Action* action) {
    if (!action || !action->getTarget()) return;
    Element* element = find(action->getTarget());
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i].get() == action) return removeAt(*element, i);
}

// Removes the first match only; further actions with the same tag keep running.
void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i] && element->actions[i]->getTag() == tag) return removeAt(*element, i);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) removeAt(*element, i);
    // A paused node keeps its record, so that actions it gets later wait for its resume.
    if (!element->paused) drop(*element);
}

void ActionManager::forgetTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) removeAt(*element, i);
    drop(*element);
}

// Outside an update this frees the element, so callers must not touch the reference afterwards.
// During one, an action added to the same node gets a fresh element, because index_ no longer
// leads to this one.
void ActionManager::drop(Element& element) {
    // The node may be going away: forget it now, free the element after the update.
    index_.erase(element.target);
    element.dead = true;
    element.target = nullptr;
    hasGarbage_ = true;
    if (!updating_) collect();
}

void ActionManager::removeAllActions() {
    // The nodes are copied out first because each removal may erase from index_, which would
    // invalidate the iterator.
    std::vector<const Node*> targets;
    for (const auto& [target, element] : index_) targets.push_back(target);
    for (const Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (const auto& action : element->actions)
        if (action && action->getTag() == tag) return action.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const auto& a) { return bool(a); }));
}

size_t ActionManager::totalRunningActions() const {
    size_t n = 0;
    for (const auto& [target, element] : index_) n += numberOfRunningActionsInTarget(target);
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    Element* element = find(target);
    // A node without actions gets an empty element just to remember the pause; update() skips
    // paused elements and so does not drop it for being empty.
    if (!element) element = &makeElement(const_cast<Node*>(target));
    element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    element->paused = false;
    if (numberOfRunningActionsInTarget(target) == 0) drop(*element);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Elements made during the walk lie beyond this count and wait for the next frame. The vector
    // may grow meanwhile, but element pointers hold because each element is allocated on its own.
    const size_t elementCount = elements_.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = elements_[e].get();
        if (element->dead || element->paused) continue;
        // The node stays alive while its actions run, even if one of them removes it from the tree.
        RefPtr<Node> keep(element->target);
        const size_t actionCount = element->actions.size();
        for (size_t i = 0; i < actionCount && !element->dead; ++i) {
            RefPtr<Action> action = element->actions[i];
            if (!action || addedThisFrame(action.get())) continue;
            action->step(dt);
            // Stepping may have emptied the slot already, in which case removeAt() has stopped the
            // action.
            if (action->isDone() && element->actions[i] == action) removeAt(*element, i);
        }
        if (!element->dead && !element->paused && numberOfRunningActionsInTarget(element->target) == 0)
            drop(*element);
    }
    updating_ = false;
    addedThisFrame_.clear();
    collect();
}

void ActionManager::collect() {
    if (!hasGarbage_) return;
    for (auto& element : elements_) {
        auto& list = element->actions;
        list.erase(std::remove(list.begin(), list.end(), RefPtr<Action>()), list.end());
    }
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(), [](const auto& e) { return e->dead; }),
                    elements_.end());
    hasGarbage_ = false;
}

}  // namespace tern
