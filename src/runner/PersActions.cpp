// The track actions: markers along the track name what a runner does when it reaches them.
#include <algorithm>
#include <array>

#include "camera/CameraSetter.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "runner/PersScript.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

using ActionFn = void (*)(PersScript&, CameraSetter&);

struct ActionRow {
    std::string_view name;
    ActionFn perform;
};

// Spelt as the track files write them; a name missing here does nothing.
const std::array<ActionRow, 13> kRows = {{
    {"StartRope", [](PersScript& p, CameraSetter&) { p.StartRope(); }},
    {"EndRope", [](PersScript& p, CameraSetter&) { p.EndRope(); }},
    {"StartGlider", [](PersScript& p, CameraSetter& h) { p.StartGlider(h); }},
    {"FinishGlider", [](PersScript& p, CameraSetter& h) { p.FinishGlider(h); }},
    {"SpinnerGrinder",
     [](PersScript& p, CameraSetter& h) {
         if (p.overallDistance < h.endDistance) p.SpinnerGrinder(h);
     }},
    {"TarnGrinder", [](PersScript& p, CameraSetter& h) { p.TarnGrinder(h); }},
    {"StartStretch", [](PersScript& p, CameraSetter&) { p.StartStretch(); }},
    {"StartMonkeyBars", [](PersScript& p, CameraSetter&) { p.StartMonkeyBars(); }},
    {"EndMonkeyBars", [](PersScript& p, CameraSetter&) { p.EndMonkeyBars(); }},
    {"Vise",
     [](PersScript& p, CameraSetter& h) {
         if (h.actionIsActive) p.StartSqueeze();
     }},
    {"Vacuum",
     [](PersScript& p, CameraSetter& h) {
         if (!h.actionIsActive) return;
         const Transform* nozzle = h.actionTargetTr.Get();
         if (nozzle && p.transform()->InverseTransformPoint(nozzle->position()).x < 1.5f) p.StartVacuum(h);
     }},
    {"Block Jump", [](PersScript& p, CameraSetter&) { p.mayJump = false; }},
    {"Unblock Jump", [](PersScript& p, CameraSetter&) { p.mayJump = true; }},
}};

}  // namespace

void PersScript::TrackActionsTick() {
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    if (!track) return;
    const size_t count = std::min(track->actionsHolders.size(), track->actionsDistances.size());
    if (actionIndex >= 0 && static_cast<size_t>(actionIndex) < count &&
        overallDistance >= track->actionsDistances[static_cast<size_t>(actionIndex)])
        actionHolder = track->actionsHolders[static_cast<size_t>(actionIndex)];
    CameraSetter* holder = actionHolder.Get();
    if (!holder) {
        // A holder destroyed under the runner (a track torn down) must not hold the index back.
        if (actionHolder.Slot() != 0) {
            actionHolder.Reset();
            ++actionIndex;
        }
        return;
    }
    PerformAction(*holder);
    if (holder->endDistanceOffset == 0.0f || overallDistance > holder->endDistance) {
        actionHolder.Reset();
        ++actionIndex;
    }
}

void PersScript::PerformAction(CameraSetter& holder) {
    for (const ActionRow& row : kRows)
        if (row.name == holder.action) return row.perform(*this, holder);
}

}  // namespace holdrun
