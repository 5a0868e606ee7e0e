#include "platform/core/Routine.h"

#include <new>
#include <vector>

namespace holdrun {
namespace {

// Free lists by size class (64-byte steps up to 4 KiB); bigger frames go to the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 64;

std::vector<void*>& FreeList(std::size_t cls) {
    // Never destroyed: frames freed during static teardown still find their list.
    static auto* lists = new std::vector<void*>[kClasses];
    return lists[cls];
}

std::size_t ClassOf(std::size_t size) {
    return (size + kStep - 1) / kStep;
}

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator new(size);
    auto& list = FreeList(cls);
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls* kStep);
}

void RoutineFramePool::Release(void* p, std::size_t size) noexcept {
    const std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto& list = FreeList(cls);
    if (list.capacity() == list.size()) list.reserve(list.size() * 2 + 8);  // may allocate: warm-up only
    list.push_back(p);
}

}  // namespace holdrun
