/*
 * Tells the runner about near-miss triggers that enter a box built by AddTo(). SwitchOn() and
 * SwitchOff() toggle the box's whole object, collider included, so it starts detecting only after
 * a SwitchOn().
 */
#include "runner/NearMissScript.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "runner/PersScript.h"

namespace holdrun {

void NearMissScript::DescribeFields(FieldVisitor& v) {
    v.Reference("persScript", persScript);
}

void NearMissScript::OnTriggerEnter(Collider& other) {
    const GameObject* go = other.gameObject();
    // A collider tagged as a needle counts only if its object also has the trigger's name, so
    // other needle parts are ignored.
    const bool trigger = go->CompareTag("Near Miss Trigger") ||
                         (go->CompareTag("Needle") && go->GetName() == "Near Miss Trigger");
    if (!trigger) return;
    if (PersScript* r = persScript.Get()) r->NearMiss();
}

void NearMissScript::SwitchOn() {
    gameObject()->SetActive(true);
}

void NearMissScript::SwitchOff() {
    gameObject()->SetActive(false);
}

NearMissScript* NearMissScript::AddTo(GameObject& body, PersScript& runner) {
    GameObject* go = Engine::Get().CreateGameObject("Near Miss Box", body.transform());
    go->AddComponent<BoxCollider>()->isTrigger = true;
    auto* rb = go->AddComponent<Rigidbody>();
    // Kinematic and without gravity, the box isn't pushed or pulled by physics and can move with
    // its parent.
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* box = go->AddComponent<NearMissScript>();
    box->persScript = &runner;
    go->SetActive(false);
    return box;
}

}  // namespace holdrun
