#pragma once
// A type's own name without its namespaces ("ObstacleScript"), taken from the compiler so that a
// component needs no hand-written string to be named in content files.
#include <string_view>

namespace holdrun {

namespace detail {
constexpr std::string_view UnqualifiedName(std::string_view full) {
    const size_t templateArgs = full.find('<');
    const size_t lastScope = full.substr(0, templateArgs).rfind("::");
    return lastScope == std::string_view::npos ? full : full.substr(lastScope + 2);
}
}  // namespace detail

template <class T>
constexpr std::string_view TypeNameOf() {
    // GCC: "... [with T = holdrun::Foo; ...]", Clang: "... [T = holdrun::Foo]".
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr size_t begin = signature.find("T = ") + 4;
    constexpr size_t end = signature.find_first_of(";]", begin);
    return detail::UnqualifiedName(signature.substr(begin, end - begin));
}

}  // namespace holdrun
