#include "track/obstacles/HummerScript.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace holdrun {

void HummerScript::Awake() {
    if (hummerCollider) return;
    GameObject* go = gameObject();
    if (auto* box = go->GetComponent<BoxCollider>())
        hummerCollider = box;
    else if (auto* mesh = go->GetComponent<MeshCollider>())
        hummerCollider = mesh;
    else if (auto* sphere = go->GetComponent<SphereCollider>())
        hummerCollider = sphere;
}

}  // namespace holdrun
