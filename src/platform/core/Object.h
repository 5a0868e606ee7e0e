#pragma once
// Every game object and component is an Object with a slot in the handle table. Handles name a
// slot and its generation, so a handle to a destroyed object reads as empty instead of dangling.
#include <cstdint>
#include <string>
#include <vector>

namespace holdrun {

class Object {
  public:
    Object();
    Object(const Object& other);  // a copy is a new object with a slot of its own
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& GetName() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    uint32_t GetSlot() const { return slot; }
    uint32_t GetGeneration() const { return generation; }
    // Grows with every object made, copies included; slots are reused, so only this says which
    // of two objects came first.
    uint64_t GetSerial() const { return serial; }

    // Looks a slot up; nullptr once the object behind it is gone.
    static Object* Resolve(uint32_t slot, uint32_t generation);

  protected:
    std::string name;
    // Frees the slot before the memory goes, so handles read as empty at once while the object
    // waits to be freed at a point where no code of its own is running.
    void Retire();

  private:
    void Register();
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint64_t serial = 0;
};

class HandleRef;

namespace detail {
// A handle made by copy while the engine audits a component copy: what the copy constructor
// carried over, so the engine can tell a reference its field description leaves out.
struct CopiedHandle {
    const void* address;
    Object* (*get)(const void*);
};
inline std::vector<CopiedHandle>* copiedHandles = nullptr;
}  // namespace detail

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(const Handle& other) noexcept : slot(other.slot), generation(other.generation) {
        if (detail::copiedHandles) [[unlikely]]
            detail::copiedHandles->push_back({this, [](const void* p) -> Object* {
                                                  const auto* h = static_cast<const Handle*>(p);
                                                  return Object::Resolve(
                                                      h->slot, h->generation);  // T may be incomplete here
                                              }});
    }
    Handle& operator=(const Handle&) noexcept = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {  // NOLINT: a raw pointer converts implicitly, as a reference would
        if (object) {
            slot = static_cast<const Object*>(object)->GetSlot();
            generation = static_cast<const Object*>(object)->GetGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(slot, generation)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const {
        return slot == other.slot && generation == other.generation;
    }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { slot = generation = 0; }
    uint32_t Slot() const { return slot; }

  private:
    friend class HandleRef;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

}  // namespace holdrun
