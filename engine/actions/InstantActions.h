#pragma once
// Actions that happen at once: calls, showing and hiding, placing, removing the node.

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace tern {

// Calls a function. The member-function forms keep their object alive until the action dies.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    template <typename T>
    static CallFunc* create(T* object, void (T::*method)()) {
        return createAction<CallFunc>([object, method]() { (object->*method)(); }, object);
    }
    bool init(std::function<void()> fn, Ref* keepAlive = nullptr);
    void update(float) override;

private:
    std::function<void()> fn_;
    RefPtr<Ref> keepAlive_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    template <typename T>
    static CallFuncN* create(T* object, void (T::*method)(Node*)) {
        return createAction<CallFuncN>([object, method](Node* node) { (object->*method)(node); }, object);
    }
    bool init(std::function<void(Node*)> fn, Ref* keepAlive = nullptr);
    void update(float) override;

private:
    std::function<void(Node*)> fn_;
    RefPtr<Ref> keepAlive_;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float) override;

private:
    bool cleanup_ = true;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Point& position);
    bool init(const Point& position);
    void update(float) override;

private:
    Point position_;
};

}  // namespace tern
