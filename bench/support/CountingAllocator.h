#pragma once
// Replaces the program's operator new and delete with ones that count every allocation, so that a
// benchmark can show that a steady frame allocates nothing. Include it in exactly one source of a
// benchmark program (each benchmark is one source).

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace benchsupport {
inline std::atomic<std::size_t> g_allocations{0};

// Heap allocations made so far by the whole program.
inline std::size_t allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace benchsupport

// Out of line, so that the compiler does not pair the malloc and free it would see inside them.
[[gnu::noinline]] void* operator new(std::size_t size) {
    benchsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
