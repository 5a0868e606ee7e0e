// What the blades keep on a runner: who has cut it, who may cut it again, the cuts planned for a
// moment later, and which body and renderer a cut works on.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "runner/PersScript.h"
#include "slicing/CuttedTrailScript.h"
#include "slicing/CutterTarget.h"
#include "slicing/CutterTrigger.h"
#include "slicing/MaskCutterController.h"

namespace holdrun {

void PersScript::DescribeCutFields(FieldVisitor& v) {
    v.Reference("alreadyCuttedBy", alreadyCuttedBy);
    v.Reference("canBeCuttedBy", canBeCuttedBy);
    v.Reference("plannedCutterTriggers", plannedCutterTriggers);
    for (float& d : plannedCutsDelays) v.State("plannedCutsDelays", d);
    v.State("bodyGeneration", bodyGeneration);
    v.Reference("cutterTarget", cutterTarget);
    v.Reference("maskCutter", maskCutter);
    v.Reference("cuttedTrail", cuttedTrail);
    v.Reference("cuttedBone", cuttedBone);
    v.State("cutCenter", cutCenter);
}

// The two lists run in parallel: entry i of plannedCutsDelays belongs to entry i of
// plannedCutterTriggers, so both must grow and shrink together. A trigger planned twice gets two
// entries and is run twice.
void PersScript::PlanCut(CutterTrigger& cutterTrigger, float delay) {
    plannedCutterTriggers.emplace_back(&cutterTrigger);
    plannedCutsDelays.push_back(delay);
}

// With nothing held in canBeCuttedBy the answer is false. Otherwise the match is by address within
// the held trigger's own set, so that trigger itself passes only if its set lists it.
bool PersScript::CanBeCuttedBy(const CutterTrigger& cutterTrigger) const {
    const CutterTrigger* last = canBeCuttedBy.Get();
    if (!last) return false;
    const auto& sets = last->cutterTriggerSets;
    return std::any_of(sets.begin(), sets.end(),
                       [&](const Handle<CutterTrigger>& t) { return t.Get() == &cutterTrigger; });
}

void PersScript::PlannedCuts(float deltaTime) {
    // With delays 0.05 and 0.01 and a step of 0.02, the first drops to 0.03 and waits, the second
    // to -0.01 and is cut. After a removal i stays put, as the next entry has moved into its
    // place.
    for (size_t i = 0; i < plannedCutterTriggers.size();) {
        plannedCutsDelays[i] -= deltaTime;
        if (plannedCutsDelays[i] >= 0.0f) {
            ++i;
            continue;
        }
        // Copied out and erased before the call, so a cut that plans another one finds the two
        // lists in step.
        Handle<CutterTrigger> due = plannedCutterTriggers[i];
        plannedCutterTriggers.erase(plannedCutterTriggers.begin() + static_cast<std::ptrdiff_t>(i));
        plannedCutsDelays.erase(plannedCutsDelays.begin() + static_cast<std::ptrdiff_t>(i));
        if (CutterTrigger* t = due.Get()) t->EndFrameCutM(*this);
    }
}

void PersScript::ResetCutterTarget() {
    // The renderer comes first because the target's mesh, completeMesh and the mask cutter below
    // are taken from it.
    if (!fill_SMR) {
        if (Transform* fill = transform()->Find("Body"))
            fill_SMR = fill->gameObject()->GetComponent<SkinnedMeshRenderer>();
    }
    cutterTarget = gameObject()->GetComponent<CutterTarget>();
    if (CutterTarget* t = cutterTarget.Get()) {
        t->persScript = this;
        if (SkinnedMeshRenderer* smr = fill_SMR.Get()) t->mesh = smr->transform();
    }
    // Taken before any cut; a copy carries the original's.
    if (!completeMesh)
        if (const SkinnedMeshRenderer* smr = fill_SMR.Get()) completeMesh = smr->sharedMesh;
    cuttedTrail = gameObject()->GetComponentInChildren<CuttedTrailScript>(true);
    if (CuttedTrailScript* t = cuttedTrail.Get()) t->persParent = carrier();
    maskCutter = gameObject()->GetComponent<MaskCutterController>();
    if (MaskCutterController* m = maskCutter.Get()) {
        m->Player = this;
        m->currentRenderer = fill_SMR.Get();
        if (!m->ActiveBones[0]) m->SetBones(spineBones);
    }
}

void PersScript::ClearCutBookkeeping() {
    alreadyCuttedBy.clear();
    // Once emptied, CanBeCuttedBy refuses every trigger until a new one is set.
    canBeCuttedBy = Handle<CutterTrigger>();
    JustCutted = false;
    if (MaskCutterController* m = maskCutter.Get()) m->ResetMask();
}

}  // namespace holdrun
