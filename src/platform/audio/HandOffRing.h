#pragma once
// A fixed ring that hands values from one thread to one other without a lock or an allocation:
// the game thread pushes, the audio thread pops (or the other way round). Values are moved in and
// out, so a slot never keeps what it carried.
#include <array>
#include <atomic>
#include <cstddef>

namespace holdrun {

template <class T, size_t N>
class HandOffRing {
    static_assert(N >= 2 && (N & (N - 1)) == 0, "the capacity is a power of two");

  public:
    // False when the ring is full; the value is left with the caller.
    bool Push(T&& value) {
        const size_t head = writeAt.load(std::memory_order_relaxed);
        if (head - readAt.load(std::memory_order_acquire) == N) return false;
        slots[head & (N - 1)] = std::move(value);
        writeAt.store(head + 1, std::memory_order_release);
        return true;
    }
    bool Pop(T& out) {
        const size_t tail = readAt.load(std::memory_order_relaxed);
        if (tail == writeAt.load(std::memory_order_acquire)) return false;
        out = std::move(slots[tail & (N - 1)]);
        slots[tail & (N - 1)] = T{};
        readAt.store(tail + 1, std::memory_order_release);
        return true;
    }

  private:
    std::array<T, N> slots{};
    alignas(64) std::atomic<size_t> writeAt{0};
    alignas(64) std::atomic<size_t> readAt{0};
};

}  // namespace holdrun
