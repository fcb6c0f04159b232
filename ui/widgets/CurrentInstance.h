#pragma once
// The one open instance of a screen or dialog that the rest of the game reaches by its class (the open
// purchase dialog, the pause menu, the hub layer): the latest one made is current until it is
// destroyed or stops being current first (a dialog that closes before it is freed).

template <class T>
class CurrentInstance {
public:
    static T* current() { return static_cast<T*>(s_current); }

    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

protected:
    // Kept as the base's own pointer and cast only when asked for, once the whole object is built.
    CurrentInstance() { s_current = this; }
    ~CurrentInstance() { stopBeingCurrent(); }

    void stopBeingCurrent() {
        if (s_current == this) s_current = nullptr;
    }

private:
    static inline CurrentInstance* s_current = nullptr;
};
