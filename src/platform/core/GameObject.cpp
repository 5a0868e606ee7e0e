#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace holdrun {

GameObject::GameObject(std::string objectName) {
    name = std::move(objectName);
    transformComponent = new Transform();
    transformComponent->owner = this;
    transformComponent->awoken = true;
    components.emplace_back(transformComponent);
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (active == value) return;
    const bool wasActive = activeInHierarchy();
    active = value;
    MarkStructureChanged();
    RefreshHierarchyActive();
    PropagateActivation(wasActive);
}

void GameObject::RefreshHierarchyActive(bool force) {
    const Transform* p = transformComponent->parent();
    const bool now = active && (!p || p->gameObject()->hierarchyActive);
    if (now == hierarchyActive && !force) return;
    hierarchyActive = now;
    for (Transform* child : transformComponent->GetChildren())
        child->gameObject()->RefreshHierarchyActive(force);
}

void GameObject::Attach(Component* c) {
    c->owner = this;
    components.emplace_back(c);
    MarkStructureChanged();
    if (!Engine::Exists()) return;
    Engine::Get().OnAttached(c);
    if (activeInHierarchy()) Engine::Get().Activate(c);
}

void GameObject::PropagateActivation(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    if (wasActive == nowActive || !Engine::Exists()) return;
    // Walk the subtree; a child switched off by itself was and stays inactive. The stack is kept
    // between calls (ragdolls switch on and off all race long); a call made from a component's
    // OnEnable walks above the caller's part of it and leaves that part alone.
    thread_local std::vector<GameObject*> stack;
    const size_t base = stack.size();
    stack.push_back(this);
    while (stack.size() > base) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go != this && !go->active) continue;
        if (nowActive) {
            for (size_t i = 0; i < go->components.size(); ++i)
                Engine::Get().Activate(go->components[i].get());
        } else {
            for (const auto& c : go->components) {
                if (!c->IsBehaviour() || !c->awoken) continue;
                auto* b = static_cast<Behaviour*>(c.get());
                if (!b->IsEnabled()) continue;
                Engine::Get().StopRoutines(b);
                b->OnDisable();
            }
        }
        for (Transform* child : go->transformComponent->GetChildren()) stack.push_back(child->gameObject());
    }
}

}  // namespace holdrun
