#pragma once
// How widgets report back to the screen that made them: a member function of a target object.
// The target is not owned: screens own their widgets, so a widget that retained its screen would keep
// both alive for ever.

#include <functional>

// Makes a template parameter non-deduced, so that `create(this, &Screen::onOk)` deduces the class from
// the target alone and a null handler can be passed as nullptr.
template <typename T>
struct ZoNonDeduced {
    using type = T;
};

// A member function of T taking Args.
template <typename T, typename... Args>
using ZoMethod = void (ZoNonDeduced<T>::type::*)(Args...);

template <typename... Args>
class ZoHandler {
public:
    ZoHandler() = default;
    // Set only when both the target and the method are given.
    template <typename T>
    ZoHandler(T* target, ZoMethod<T, Args...> method) {
        if (target && method) call_ = [target, method](Args... args) { (target->*method)(args...); };
    }

    bool isSet() const { return static_cast<bool>(call_); }
    void operator()(Args... args) const {
        if (call_) call_(args...);
    }

private:
    std::function<void(Args...)> call_;
};

using ZoCallback = ZoHandler<>;
