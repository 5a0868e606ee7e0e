/*
 * Forwards entry and continued contact alike, so the runner's JumpTriggerContact() can be called
 * many times for one collider; with no runner set, contacts are dropped.
 */
#include "runner/JumpTriggerSensor.h"

#include "runner/PersScript.h"

namespace holdrun {

void JumpTriggerSensor::DescribeFields(FieldVisitor& v) {
    v.Reference("runner", runner);
}

void JumpTriggerSensor::OnTriggerEnter(Collider& other) {
    if (PersScript* r = runner.Get()) r->JumpTriggerContact(other);
}

void JumpTriggerSensor::OnTriggerStay(Collider& other) {
    if (PersScript* r = runner.Get()) r->JumpTriggerContact(other);
}

}  // namespace holdrun
