#pragma once
// Components live on game objects. A Behaviour can be enabled and disabled and receives the frame
// hooks; every hook runs in creation order so a run with the same input is the same run.
#include "platform/core/Fields.h"
#include "platform/core/Methods.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"

namespace holdrun {

class GameObject;
class Transform;
class Collider;
class Routine;
struct Collision;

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
    void StartRoutine(Routine routine);
    void StopAllRoutines();

  private:
    friend class Engine;
    friend class GameObject;
    bool enabled = true;
    bool started = false;
    int tickIndex = -1;  // position in the engine's creation-ordered list
};

// Gives a component its copy operation from its copy constructor.
template <class Derived, class Base = Behaviour>
class ComponentOf : public Base {
  public:
    Component* CloneComponent() const override { return new Derived(static_cast<const Derived&>(*this)); }
    std::string_view TypeName() const override { return TypeNameOf<Derived>(); }
};

}  // namespace holdrun
