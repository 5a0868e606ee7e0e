#pragma once
// One description of a component's fields, read by whoever needs to walk them: copying a tree
// (settings and state are copied, references are remapped to the copy), the clip player (which
// animates fields by name), the developer panel. A component lists its fields once, in
// `DescribeFields`, each marked with its role.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/data/Math.h"

namespace holdrun {

enum class EFieldRole {
    Setting,    // what a level designer sets; copied
    State,      // what the component computes as it runs; copied, so a live copy goes on as it was
    Reference,  // a handle to another object; a copy points into its own tree where it can
};

// A handle seen without its type, so a visitor can remap it. `Set` is only ever given an object of
// the handle's own type (the copy of the object it pointed to). The handle's type may be one only
// declared where the description is written.
class HandleRef {
  public:
    template <class T>
    explicit HandleRef(Handle<T>& h) : slot(&h.slot), generation(&h.generation) {}
    Object* Get() const { return Object::Resolve(*slot, *generation); }
    void Set(const Object* o) const {
        *slot = o ? o->GetSlot() : 0;
        *generation = o ? o->GetGeneration() : 0;
    }
    const void* Address() const { return slot; }  // which member this is

  private:
    uint32_t* slot;
    uint32_t* generation;
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(std::string_view /*name*/, EFieldRole, bool&) {}
    virtual void Visit(std::string_view /*name*/, EFieldRole, int&) {}
    virtual void Visit(std::string_view /*name*/, EFieldRole, float&) {}
    virtual void Visit(std::string_view /*name*/, EFieldRole, glm::vec2&) {}
    virtual void Visit(std::string_view /*name*/, EFieldRole, glm::vec3&) {}
    virtual void Visit(std::string_view /*name*/, EFieldRole, glm::vec4&) {}
    virtual void Visit(std::string_view /*name*/, EFieldRole, glm::quat&) {}
    virtual void Visit(std::string_view /*name*/, EFieldRole, std::string&) {}
    virtual void VisitReference(std::string_view /*name*/, HandleRef) {}

    // Conveniences for the component side.
    template <class T>
    void Setting(std::string_view name, T& value) {
        Visit(name, EFieldRole::Setting, value);
    }
    template <class T>
    void State(std::string_view name, T& value) {
        Visit(name, EFieldRole::State, value);
    }
    // An enumeration is seen as its integer value, which is what content stores.
    template <class T>
    requires std::is_enum_v<T> && std::is_same_v < std::underlying_type_t<T>,
    int > void Setting(std::string_view name, T& value) {
        Visit(name, EFieldRole::Setting, reinterpret_cast<int&>(value));
    }
    template <class T>
    requires std::is_enum_v<T> && std::is_same_v < std::underlying_type_t<T>,
    int > void State(std::string_view name, T& value) {
        Visit(name, EFieldRole::State, reinterpret_cast<int&>(value));
    }
    template <class T>
    void Reference(std::string_view name, Handle<T>& handle) {
        VisitReference(name, HandleRef(handle));
    }
    template <class T>
    void Reference(std::string_view name, std::vector<Handle<T>>& handles) {
        for (Handle<T>& h : handles) VisitReference(name, HandleRef(h));
    }
    template <class T, size_t N>
    void Reference(std::string_view name, std::array<Handle<T>, N>& handles) {
        for (Handle<T>& h : handles) VisitReference(name, HandleRef(h));
    }
};

}  // namespace holdrun
