#pragma once
// Replaces the program's global allocator with one that counts, so a benchmark can report heap
// allocations per iteration. Include it in the one source file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> g_allocations{0};
inline std::atomic<bool> g_counting{true};  // off while the benchmark library itself allocates

// Out of line: inlined, GCC 12 at -O3 sees malloc's pointer reach a sized delete (or a new's reach
// free) and warns, not knowing the replacements pair them themselves.
[[gnu::noinline]] void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    return operator new(n);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
