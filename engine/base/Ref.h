#pragma once
// Intrusive reference counting and the per-frame autorelease pool.

#include <cstddef>
#include <utility>
#include <vector>

namespace tern {

// Base of every shared engine object. Starts with one reference owned by the creator.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object deletes itself when the last one goes.
    void release();
    // Hands the creator's reference to the current autorelease pool, drained at the end of the frame.
    Ref* autorelease();
    unsigned retainCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned refCount_ = 1;
};

// Holds objects whose release is deferred to the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    // Objects still waiting at exit are released too, so nothing is left behind unreleased.
    ~AutoreleasePool() { drain(); }

    void add(Ref* object) { objects_.push_back(object); }
    // Releases everything added so far, including objects autoreleased while draining.
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// RAII owner of one reference, for engine code that keeps objects alive.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit on purpose, like a raw pointer
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() {
        if (object_) object_->release();
    }
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator!=(const RefPtr& other) const { return object_ != other.object_; }

private:
    T* object_ = nullptr;
};

// Constructs objects for the factory functions below. A class that keeps its constructor private, so
// that the factory is the only way to make one, names this class a friend.
class ObjectFactory {
    template <typename T, typename Init>
    friend T* createObjectWith(Init&& initialise);

    template <typename T>
    static T* construct() {
        return new T();
    }
};

// The factory convention for initialisers of another name or form: construct, run
// `initialise(object)`, autorelease on success, null on failure.
template <typename T, typename Init>
T* createObjectWith(Init&& initialise) {
    T* object = ObjectFactory::construct<T>();
    if (initialise(*object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The factory convention: construct, run init(args...), autorelease on success, null on failure.
template <typename T, typename... Args>
T* createObject(Args&&... args) {
    return createObjectWith<T>([&](T& object) { return object.init(std::forward<Args>(args)...); });
}

}  // namespace tern
