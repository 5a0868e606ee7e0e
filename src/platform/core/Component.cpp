/*
 * Switches behaviours on and off and passes their routine calls to the engine, adding the
 * behaviour itself as owner so that it can stop only its own routines.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace holdrun {

bool Behaviour::IsActiveAndEnabled() const {
    return enabled && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) return;
    // Set before the early return, so a toggle on an inactive object changes just the flag and
    // runs no hook.
    enabled = value;
    if (AffectsLayout()) GameObject::MarkStructureChanged();
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !Engine::Exists()) return;
    if (value) {
        Engine::Get().Activate(this);
    } else if (awoken) {
        // The flag is already false here, so a StartRoutine call inside OnDisable gets 0.
        Engine::Get().StopRoutines(this);
        OnDisable();
    }
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    // A routine of an inactive behaviour would never be stopped by its disable: drop it.
    if (!IsActiveAndEnabled()) return 0;
    return Engine::Get().StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId& id) {
    if (id != 0 && Engine::Exists()) Engine::Get().StopRoutine(this, id);
    // Cleared even when the routine had already ended, so a repeated call does nothing.
    id = 0;
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    return id != 0 && Engine::Exists() && Engine::Get().IsRoutineRunning(this, id);
}

void Behaviour::StopAllRoutines() {
    if (Engine::Exists()) Engine::Get().StopRoutines(this);
}

}  // namespace holdrun
