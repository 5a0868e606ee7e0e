/*
 * Hands the fist's impulse to the runner it touches, unless that runner's pushedB is already set.
 */
#include "track/obstacles/GloveTrigger.h"

#include "runner/PersScript.h"
#include "track/obstacles/RunnerContact.h"

namespace holdrun {

void GloveTrigger::OnTriggerEnter(Collider& other) {
    PersScript* runner = RunnerContact::RunnerOf(other, collider.Get());
    if (runner && !runner->pushedB) runner->Pushed(pushImpulse, collider.Get(), timeUnPushed, true);
}

}  // namespace holdrun
