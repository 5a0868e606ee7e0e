/*
 * Compares the player's distance with the hand-over mark until it is passed. The box then goes on
 * before the exact shape goes off, and the component disables itself to end the checks.
 */
#include "track/StartSaverScript.h"

#include "platform/physics/Collider.h"
#include "runner/PersScript.h"

namespace holdrun {

void StartSaverScript::DescribeFields(FieldVisitor& v) {
    v.Reference("collider", collider);
    v.Reference("startPlaneMeshCollider", startPlaneMeshCollider);
}

void StartSaverScript::Update() {
    const PersScript* player = PersScript::playerPersScript.Get();
    if (!player || player->overallDistance <= kHandOverDistance) return;
    if (Collider* box = collider.Get()) box->SetEnabled(true);
    if (Collider* exact = startPlaneMeshCollider.Get()) exact->SetEnabled(false);
    SetEnabled(false);
}

}  // namespace holdrun
