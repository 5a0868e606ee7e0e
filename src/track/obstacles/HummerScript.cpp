/*
 * Passes runners who enter the head's collider on to their own flattening code, but only while the
 * animated flag is on.
 */
#include "track/obstacles/HummerScript.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "runner/PersScript.h"
#include "track/obstacles/RunnerContact.h"

namespace holdrun {

void HummerScript::Awake() {
    // A collider assigned beforehand wins over the search.
    if (hummerCollider) return;
    GameObject* go = gameObject();
    if (auto* box = go->GetComponent<BoxCollider>())
        hummerCollider = box;
    else if (auto* mesh = go->GetComponent<MeshCollider>())
        hummerCollider = mesh;
    else if (auto* sphere = go->GetComponent<SphereCollider>())
        hummerCollider = sphere;
}

void HummerScript::OnTriggerEnter(Collider& other) {
    if (!isWorking) return;
    // RunnerOf gives null when the contact yields no runner, and nothing happens then.
    if (PersScript* runner = RunnerContact::RunnerOf(other, hummerCollider.Get()))
        runner->Hummered(transform(), hummerCollider.Get());
}

}  // namespace holdrun
