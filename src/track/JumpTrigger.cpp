/*
 * Sets up a trigger volume once, then keeps its collider switched on or off to match the charging
 * state of an obstacle. Awake stores the collider that Update works on; while that handle is
 * empty, Update does nothing.
 */
#include "track/JumpTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "track/ObstacleScript.h"

namespace holdrun {

void JumpTrigger::Awake() {
    if (!AutoConfigTrigger) return;
    Collider* c = gameObject()->GetComponent<Collider>();
    if (!c) {
        Log::Warning("JumpTrigger", "Trigger collider not found! (" + gameObject()->GetName() + ")");
        return;
    }
    triggerCollider = c;
    c->isTrigger = true;
    gameObject()->SetLayer(TriggerLayer);
    gameObject()->SetTag(TriggerTag);
}

void JumpTrigger::Update() {
    Collider* c = triggerCollider.Get();
    if (!c) return;
    const ObstacleScript* o = obstacle.Get();
    // Without an obstacle the trigger stays on; with one, it is off only while isCharging is set
    // and charged is not.
    const bool on = !o || !o->isCharging || o->charged;
    if (c->IsEnabled() != on) c->SetEnabled(on);
}

void JumpTrigger::DescribeFields(FieldVisitor& v) {
    v.Setting("AutoConfigTrigger", AutoConfigTrigger);
    v.Setting("TriggerLayer", TriggerLayer);
    v.Setting("TriggerTag", TriggerTag);
    v.Reference("obstacle", obstacle);
    v.Reference("triggerCollider", triggerCollider);
}

}  // namespace holdrun
