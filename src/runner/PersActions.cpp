// The track actions: markers along the track name what a runner does when it reaches them.
#include <algorithm>
#include <array>
#include <cmath>

#include "camera/CameraScript.h"
#include "camera/CameraSetter.h"
#include "effects/ColorScheme.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "platform/scene/ParticleSystem.h"
#include "runner/PersScript.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

// True when the runner did what the action asks (a condition that fails is no performance).
using ActionFn = bool (*)(PersScript&, CameraSetter&);

struct ActionRow {
    std::string_view name;
    ActionFn perform;
};

void Trigger(PersScript& p, std::string_view name) {
    if (Animator* a = p.animator.Get()) a->SetTrigger(name);
}

// The height of the holder's target, or none (reported once) when its marker has none.
bool TargetHeight(const PersScript& p, const CameraSetter& h, float& y) {
    if (const Transform* t = h.actionTargetTr.Get()) {
        y = t->position().y;
        return true;
    }
    Log::Once(ELogLevel::Warning, "action target:" + h.action, "Runner",
              "\"" + h.action + "\" at " + std::to_string(h.trueDistance) + " m has no target; " +
                  p.persName + " runs on");
    return false;
}

// Spelt as the track files write them; a name missing here does nothing.
const std::array<ActionRow, 27> kRows = {{
    {"Slide",
     [](PersScript& p, CameraSetter& h) {
         Trigger(p, "SlideT");
         p.SetRegionSpeeds(h);
         p.SlideBugFix();
         p.slideB = true;
         return true;
     }},
    {"Land",
     [](PersScript& p, CameraSetter&) {
         Trigger(p, "LandT");
         p.SlideBugFix();
         p.slideB = false;
         p.landB = true;
         return true;
     }},
    {"Swim",
     [](PersScript& p, CameraSetter&) {
         p.StartSwim();
         return true;
     }},
    {"Unswim",
     [](PersScript& p, CameraSetter&) {
         const bool swimming = p.swimB;
         p.Unswim();
         return swimming;
     }},
    {"StartRope",
     [](PersScript& p, CameraSetter&) {
         p.StartRope();
         return true;
     }},
    {"EndRope",
     [](PersScript& p, CameraSetter&) {
         const bool was = p.ropedB;
         p.EndRope();
         return was;
     }},
    {"WaterSplash",
     [](PersScript& p, CameraSetter& h) {
         ParticleSystem* splash = p.waterSplashPS.Get();
         if (!splash) return true;
         Transform* s = splash->transform();
         const Transform* at = h.transform();
         s->SetPositionAndRotation(
             at->position() + at->right() * p.followerOffset.x + at->forward() * p.waterSplashZOffset,
             at->rotation());
         splash->Play();
         return true;
     }},
    {"StartGlider",
     [](PersScript& p, CameraSetter& h) {
         p.StartGlider(h);
         return true;
     }},
    {"FinishGlider",
     [](PersScript& p, CameraSetter& h) {
         const bool was = p.glideB;
         p.FinishGlider(h);
         return was;
     }},
    {"SpinnerGrinder",
     [](PersScript& p, CameraSetter& h) {
         if (!(p.overallDistance < h.endDistance)) return false;
         p.SpinnerGrinder(h);
         return h.actionIsActive;
     }},
    {"TarnGrinder",
     [](PersScript& p, CameraSetter& h) {
         p.TarnGrinder(h);
         return h.actionIsActive;
     }},
    {"StartStretch",
     [](PersScript& p, CameraSetter&) {
         p.StartStretch();
         return true;
     }},
    {"TrapFall",
     [](PersScript& p, CameraSetter& h) {
         float y = 0.0f;
         // A runner already in the trap, landed on the floor under a jump track's door, stays on it.
         if (p.trapFallB || p.swimB || p.trappedB || !h.actionIsActive || (p.inJump && !p.mayFallInJump))
             return false;
         if (!TargetHeight(p, h, y)) return false;
         p.StartTrapFall(y);
         return true;
     }},
    {"Untrap",
     [](PersScript& p, CameraSetter&) {
         if (!p.trappedB) return false;
         if (SplineFollower* f = p.splineFollower.Get()) {
             f->applyRotation = true;
             f->applyHeight = true;
         }
         p.trappedB = false;
         return true;
     }},
    {"JumpOver",
     [](PersScript& p, CameraSetter& h) {
         Trigger(p, "Jump Over");
         p.SetRegionSpeeds(h);
         p.jumpOverB = true;
         return true;
     }},
    {"FallForward",
     [](PersScript& p, CameraSetter&) {
         p.FallForward();
         return true;
     }},
    {"StartPlatforms",
     [](PersScript& p, CameraSetter& h) {
         float y = 0.0f;
         p.platformTargetY = TargetHeight(p, h, y) ? y : h.transform()->position().y - 6.0f;
         p.platformsB = true;
         return true;
     }},
    {"EndPlatforms",
     [](PersScript& p, CameraSetter&) {
         p.platformsB = false;
         p.platformTr.Reset();
         p.platformPositioner.Reset();
         return true;
     }},
    {"StartMonkeyBars",
     [](PersScript& p, CameraSetter&) {
         p.StartMonkeyBars();
         return true;
     }},
    {"EndMonkeyBars",
     [](PersScript& p, CameraSetter&) {
         const bool was = p.monkeyBarsB;
         p.EndMonkeyBars();
         return was;
     }},
    {"Vise",
     [](PersScript& p, CameraSetter& h) {
         if (!h.actionIsActive) return false;
         p.StartSqueeze();
         return true;
     }},
    {"Start Narrow Run",
     [](PersScript& p, CameraSetter& h) {
         p.StartNarrowRun(h);
         return p.narrowRunB;
     }},
    {"Vacuum",
     [](PersScript& p, CameraSetter& h) {
         if (!h.actionIsActive) return false;
         const Transform* nozzle = h.actionTargetTr.Get();
         // Within reach on either side: a nozzle swung far to the left is as far as one to the right.
         if (!nozzle || !(std::fabs(p.transform()->InverseTransformPoint(nozzle->position()).x) < 1.5f))
             return false;
         p.StartVacuum(h);
         return true;
     }},
    {"Restart Obstacle",
     [](PersScript& p, CameraSetter& h) {
         Transform* target = h.actionTargetTr.Get();
         if (!p.isPlayer || !target) return false;
         if (ClipPlayer* player = target->gameObject()->GetComponentInChildren<ClipPlayer>())
             p.StartRoutine(p.RestartObstacle(player));
         else
             p.StartRoutine(p.RestartObstacle_2(target->gameObject()));
         return true;
     }},
    {"Block Jump",
     [](PersScript& p, CameraSetter&) {
         p.mayJump = false;
         return true;
     }},
    {"Unblock Jump",
     [](PersScript& p, CameraSetter&) {
         p.mayJump = true;
         return true;
     }},
    {"Change Camera Near Clipping Plane",
     [](PersScript& p, CameraSetter& h) {
         CameraScript* cam = p.cameraScript.Get();
         // A plane at or behind the eye has no depth range; the loader reports such a marker.
         if (!p.isPlayer || !cam || !(h.actionFloat > 0.0f)) return false;
         cam->SetNearClipPlane(h.actionFloat);
         return true;
     }},
}};

void ChangeColorScheme(const CameraSetter& h) {
    ColorScheme* scheme = ColorScheme::instance.Get();
    if (!scheme) return;
    if (h.changeTime == 0.0f)
        scheme->ChangeSettingImmediatly(h.targetSettingIndex);
    else
        scheme->StartSettingChange(h.targetSettingIndex, h.changeTime);
}

}  // namespace

void PersScript::TrackActionsTick() {
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    if (!track) return;
    const size_t count = std::min(track->actionsHolders.size(), track->actionsDistances.size());
    bool reached = false;
    if (actionIndex >= 0 && static_cast<size_t>(actionIndex) < count &&
        overallDistance >= track->actionsDistances[static_cast<size_t>(actionIndex)]) {
        actionHolder = track->actionsHolders[static_cast<size_t>(actionIndex)];
        reached = true;
    }
    CameraSetter* holder = actionHolder.Get();
    if (!holder) {
        // A holder gone from under the runner must not hold the index back.
        if (reached || actionHolder.Slot() != 0) {
            actionHolder.Reset();
            ++actionIndex;
        }
        return;
    }
    if (isPlayer && holder->changeSetting) ChangeColorScheme(*holder);
    PerformAction(*holder);
    if (holder->endDistanceOffset == 0.0f || overallDistance > holder->endDistance) {
        actionHolder.Reset();
        ++actionIndex;
        actionRecorded = false;
    }
}

// The actions behind a runner put down mid-track are not performed on its first frames, one a frame:
// a trap door or a swim there would take it off the road it is put on. Only what lasts past its
// marker (the colour scheme, the jump block, the camera's near plane) is taken up.
void PersScript::PassActionsBehind(float distance) {
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    if (!track) return;
    const size_t count = std::min(track->actionsHolders.size(), track->actionsDistances.size());
    const CameraSetter* lastScheme = nullptr;
    size_t index = 0;
    for (; index < count && track->actionsDistances[index] < distance; ++index) {
        CameraSetter* holder = track->actionsHolders[index].Get();
        if (!holder) continue;
        if (holder->changeSetting) lastScheme = holder;
        if (holder->action != "Block Jump" && holder->action != "Unblock Jump" &&
            holder->action != "Change Camera Near Clipping Plane")
            continue;
        // Taken up, not performed: the runner's record of what it did leaves it out.
        for (const ActionRow& row : kRows)
            if (row.name == holder->action) row.perform(*this, *holder);
    }
    if (isPlayer && lastScheme)
        if (ColorScheme* scheme = ColorScheme::instance.Get())
            scheme->ChangeSettingImmediatly(lastScheme->targetSettingIndex);
    actionIndex = static_cast<int>(index);
    actionHolder.Reset();
    actionRecorded = false;
}

void PersScript::PerformAction(CameraSetter& holder) {
    for (const ActionRow& row : kRows) {
        if (row.name != holder.action) continue;
        if (row.perform(*this, holder) && !actionRecorded && performedActions.size() < kPerformedActionsCap) {
            performedActions.push_back(row.name);
            actionRecorded = true;
        }
        return;
    }
}

std::span<const std::string_view> PersScript::PerformableActions() {
    static const std::array<std::string_view, kRows.size()> names = [] {
        std::array<std::string_view, kRows.size()> n{};
        for (size_t i = 0; i < kRows.size(); ++i) n[i] = kRows[i].name;
        return n;
    }();
    return names;
}

}  // namespace holdrun
