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
    bool activeInHierarchy() const;
    void SetActive(bool value);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        T* c = new T(std::forward<Args>(args)...);
        Attach(c);
        return c;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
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

    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool active = true;
    bool persistent = false;  // survives scene loads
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
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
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
