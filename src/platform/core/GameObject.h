#pragma once
// A named node of the scene: a transform, a list of components, a tag, a layer and an active flag.
// Objects are owned by the engine; code keeps Handles to them.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace holdrun {

class GameObject final : public Object {
  public:
    explicit GameObject(std::string objectName);
    ~GameObject() override;

    Transform* transform() const { return transformComponent; }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string newTag) { objectTag = std::move(newTag); }
    bool CompareTag(std::string_view t) const { return objectTag == t; }
    int layer() const { return objectLayer; }
    void SetLayer(int l) { objectLayer = l; }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);

    // Counts changes that a layout over the tree depends on: parents, sibling order, activity,
    // components added or removed, enabled flags and watched scales. A layout that remembers the
    // count can tell whether it is still valid without walking the tree.
    static uint64_t structureVersion() { return structureCounter; }
    static void MarkStructureChanged() { ++structureCounter; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        T* c = new T(std::forward<Args>(args)...);
        Attach(c);
        return c;
    }
    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return transformComponent;
        } else {
            for (const auto& c : components)
                if (T* t = ComponentCast<T>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& GetComponents() const { return components; }
    bool IsPersistent() const { return persistent; }

  private:
    friend class Engine;
    friend class Transform;
    void Attach(Component* c);
    void PropagateActivation(bool wasActive);
    // Brings the cached activity of this subtree in line with the active flags; `force` walks
    // it all (after flags were written directly), otherwise it stops where nothing changed.
    void RefreshHierarchyActive(bool force = false);

    static inline uint64_t structureCounter = 0;

    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool active = true;
    bool hierarchyActive = true;  // active here and in every parent
    bool persistent = false;      // survives scene loads
    bool destroyQueued = false;
    bool destroyed = false;  // its destroy hooks have run
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transformComponent->GetChildren())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components)
        if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* child : transformComponent->GetChildren())
        child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transformComponent; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace holdrun
