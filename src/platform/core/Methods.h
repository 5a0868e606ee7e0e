#pragma once
// Methods a component offers to be called by name, as clip events do ("ActivateAction" at 0.5 s).
// A component lists them once, in `DescribeMethods`:
//
//     void DescribeMethods(MethodVisitor& m) override {
//         m.Method<&ObstacleScript::ActivateAction>("ActivateAction");
//         m.Method<&SwimScript::PlaySplash>("PlaySplash");  // void PlaySplash(float volume)
//     }
//
// A listed method is a plain function of the component's type, never a callback bound to one
// object, so a copy of the component is called as itself.
#include <cstdint>
#include <string>
#include <string_view>

namespace holdrun {

class Component;

enum class EMethodArg : uint8_t { None, Float, Int, String };

struct MethodArg {
    EMethodArg kind = EMethodArg::None;
    float floatValue = 0.0f;
    int intValue = 0;
    std::string stringValue;
};

using MethodThunk = void (*)(Component&, const MethodArg&);

namespace detail {

template <class F>
struct MethodTraits;
template <class T>
struct MethodTraits<void (T::*)()> {
    using Class = T;
    static constexpr EMethodArg kTakes = EMethodArg::None;
};
template <class T>
struct MethodTraits<void (T::*)(float)> {
    using Class = T;
    static constexpr EMethodArg kTakes = EMethodArg::Float;
};
template <class T>
struct MethodTraits<void (T::*)(int)> {
    using Class = T;
    static constexpr EMethodArg kTakes = EMethodArg::Int;
};
template <class T>
struct MethodTraits<void (T::*)(std::string_view)> {
    using Class = T;
    static constexpr EMethodArg kTakes = EMethodArg::String;
};
template <class T>
struct MethodTraits<void (T::*)(const std::string&)> {
    using Class = T;
    static constexpr EMethodArg kTakes = EMethodArg::String;
};

template <auto Fn>
void CallMethod(Component& component, const MethodArg& arg) {
    using Traits = MethodTraits<decltype(Fn)>;
    auto& self = static_cast<typename Traits::Class&>(component);
    if constexpr (Traits::kTakes == EMethodArg::None) {
        (self.*Fn)();
    } else if constexpr (Traits::kTakes == EMethodArg::Float) {
        (self.*Fn)(arg.kind == EMethodArg::Int ? static_cast<float>(arg.intValue) : arg.floatValue);
    } else if constexpr (Traits::kTakes == EMethodArg::Int) {
        (self.*Fn)(arg.intValue);
    } else {
        (self.*Fn)(arg.stringValue);
    }
}

}  // namespace detail

// Whether a method taking `takes` can be called with `given`: a method without a parameter ignores
// the argument, and an int passes for a float.
constexpr bool MethodAccepts(EMethodArg takes, EMethodArg given) {
    return takes == EMethodArg::None || takes == given ||
           (takes == EMethodArg::Float && given == EMethodArg::Int);
}

class MethodVisitor {
  public:
    virtual ~MethodVisitor() = default;
    virtual void Visit(std::string_view name, EMethodArg takes, MethodThunk call) = 0;

    template <auto Fn>
    void Method(std::string_view name) {
        Visit(name, detail::MethodTraits<decltype(Fn)>::kTakes, &detail::CallMethod<Fn>);
    }
};

}  // namespace holdrun
