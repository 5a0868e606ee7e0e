// Entry points of traversals other parts of the runner build; each replaces its empty body here
// with its own definition in its own file.
#include "runner/PersScript.h"

namespace holdrun {

void PersScript::StartRope() {}
void PersScript::EndRope() {}
void PersScript::StartGlider(CameraSetter& /*holder*/) {}
void PersScript::FinishGlider(CameraSetter& /*holder*/) {}
void PersScript::SpinnerGrinder(CameraSetter& /*holder*/) {}
void PersScript::TarnGrinder(CameraSetter& /*holder*/) {}
void PersScript::StartMonkeyBars() {}
void PersScript::EndMonkeyBars() {}
void PersScript::StartToReadMonkeyBars() {}
void PersScript::StopToReadMonkeyBars() {}
void PersScript::StartSqueeze() {}
void PersScript::EndSqueeze() {}
void PersScript::StartStretch() {}
void PersScript::StartVacuum(CameraSetter& /*holder*/) {}
void PersScript::StartRake(Collider& /*rakeCollider*/, SplineComputer* /*rakePath*/) {}
void PersScript::EndRake(float /*distanceDrag*/, float /*reviveTime*/) {}
void PersScript::ShootDephtStart() {}

}  // namespace holdrun
