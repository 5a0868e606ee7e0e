#pragma once
// Components live on game objects. A Behaviour can be enabled and disabled and receives the frame
// hooks; every hook runs in creation order so a run with the same input is the same run.
#include <type_traits>

#include "platform/core/Fields.h"
#include "platform/core/Methods.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"

namespace holdrun {

class GameObject;
class Transform;
class Collider;
class Routine;
// Names one started routine, so that its owner can stop it alone; 0 names none.
using RoutineId = unsigned long long;
struct Collision;

// One address per component kind: typed lookups compare it instead of walking RTTI.
using ComponentTypeId = const void*;
template <class T>
inline constexpr char kComponentTypeTag = 0;
template <class T>
constexpr ComponentTypeId ComponentTypeIdOf() {
    return &kComponentTypeTag<T>;
}

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;

    // One-time set-up, when the object is first active (or when the scene finishes building).
    virtual void Awake() {}
    virtual void OnDestroy() {}
    // Copies this component for a copy of its object tree: the copy constructor carries settings
    // and state, then the engine points the references that `DescribeFields` lists into the copy.
    virtual Component* CloneComponent() const = 0;
    // Lists the component's fields with their roles (see Fields.h); the one list of them.
    virtual void DescribeFields(FieldVisitor&) {}
    // Lists the methods a clip event may call by name (see Methods.h).
    virtual void DescribeMethods(MethodVisitor&) {}
    // The type as content files name it ("ObstacleScript"); `ComponentOf` gives every type its own.
    virtual std::string_view TypeName() const { return "Component"; }
    virtual bool IsBehaviour() const { return false; }
    // Whether switching this component on or off can change an interface layout; physics and
    // game logic that never touch a canvas say no, so their toggles cost no layout pass.
    virtual bool AffectsLayout() const { return true; }
    // Whether this component is of the kind `id` names (its own or a base declared as a kind).
    virtual bool IsKindOf(ComponentTypeId) const { return false; }

  private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    GameObject* owner = nullptr;
    bool awoken = false;
    bool destroyQueued = false;
};

class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled(other.enabled) {}

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool IsBehaviour() const final { return true; }

    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void AnimationUpdate() {}  // the animation phase, between routines and late update
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Runs a routine synchronously up to its first wait; it then belongs to this behaviour and
    // stops when the behaviour is disabled or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopAllRoutines();
    // Stops the routine `id` names when it is this behaviour's and still running; `id` becomes 0.
    void StopRoutine(RoutineId& id);
    bool IsRoutineRunning(RoutineId id) const;

  private:
    friend class Engine;
    friend class GameObject;
    bool enabled = true;
    bool started = false;
    int tickIndex = -1;  // position in the engine's creation-ordered list
};

// Makes `Self` a kind that typed lookups find by its id; subclasses answer for it too. Base
// classes that are looked up (graphics, renderers) derive through this; leaves use ComponentOf.
template <class Self, class Base>
class ComponentKind : public Base {
  public:
    using KindSelf = Self;
    bool IsKindOf(ComponentTypeId id) const override {
        return id == ComponentTypeIdOf<Self>() || Base::IsKindOf(id);
    }
};

// Gives a component its copy operation from its copy constructor, and its kind.
template <class Derived, class Base = Behaviour>
class ComponentOf : public ComponentKind<Derived, Base> {
  public:
    Component* CloneComponent() const override { return new Derived(static_cast<const Derived&>(*this)); }
    std::string_view TypeName() const override { return TypeNameOf<Derived>(); }
};

// `c` as a T, or nullptr. Kinds are checked by id; other types (interfaces, subclasses that did
// not declare themselves a kind) fall back to dynamic_cast.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (std::is_same_v<T, Behaviour>) {
        return c->IsBehaviour() ? static_cast<Behaviour*>(c) : nullptr;
    } else if constexpr (requires { typename T::KindSelf; }) {
        if constexpr (std::is_same_v<typename T::KindSelf, T>)
            return c->IsKindOf(ComponentTypeIdOf<T>()) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace holdrun
