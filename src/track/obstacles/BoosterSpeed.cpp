#include "track/obstacles/BoosterSpeed.h"

#include "platform/core/Engine.h"
#include "runner/PersScript.h"

namespace holdrun {

void BoosterSpeed::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Cucumber")) return;
    // The body's volumes sit on children of the body.
    for (Transform* t = other.transform(); t; t = t->parent())
        if (PersScript* runner = t->gameObject()->GetComponent<PersScript>()) {
            runner->NearMiss();
            Engine::Get().Destroy(gameObject());
            return;
        }
}

}  // namespace holdrun
