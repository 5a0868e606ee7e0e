#pragma once
// A member that belongs to its object alone, such as a callback wired to the original (it may
// capture the original): a copy of the object starts with an empty one.
#include <utility>

namespace holdrun {

template <class T>
class NotCopied : public T {
  public:
    using T::T;
    using T::operator=;
    NotCopied() = default;
    NotCopied(const NotCopied&) : T() {}
    NotCopied& operator=(const NotCopied&) { return *this; }
    NotCopied(NotCopied&&) noexcept = default;
    NotCopied& operator=(NotCopied&&) noexcept = default;
    ~NotCopied() = default;
};

}  // namespace holdrun
