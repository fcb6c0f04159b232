#pragma once
// The one instance of a process-wide cache: made on first use, destroyed on demand so that the next
// use starts from an empty one (tests and memory warnings rely on that).

#include <memory>

namespace tern {

template <typename T>
class LazyInstance {
public:
    static T* get() {
        std::unique_ptr<T>& instance = slot();
        if (!instance) instance = std::make_unique<T>();
        return instance.get();
    }
    static void destroy() { slot().reset(); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

}  // namespace tern
