#pragma once
// Counts every heap allocation of the test program that includes it. It replaces the global
// operator new, so exactly one source file of a program may include it.
#include <atomic>
#include <cstdlib>
#include <new>

namespace holdrun::testing {
inline std::atomic<long> heapAllocations{0};
}  // namespace holdrun::testing

void* operator new(std::size_t size) {
    holdrun::testing::heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
