/*
 * Turns an obstacle's markers, offsets and clip into track distances and a cycle state that bots
 * can query. Start launches Initialise, which waits for the track to be updated, runs
 * ComputeDistances and only then sets IsInitialized, the flag that lets Update work. Each update
 * folds the clip's time into the cycle and refreshes IsClosed and CanCut. A bot picks its entry
 * with GetSettings and tests that entry's windows against the current cycle time with IsSafeTime.
 */
#include "track/ObstacleStateHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "camera/CameraSetter.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "slicing/CutterTrigger.h"
#include "track/ObstacleScript.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

constexpr const char* kTag = "Obstacle";

}  // namespace

// ---- set-up ----

void ObstacleStateHandler::Start() {
    StartRoutine(Initialise());
}

Routine ObstacleStateHandler::Initialise() {
    // The field starts out true, so it has to be lowered before the first wait; otherwise Update
    // would run while the distances are still unset.
    IsInitialized = false;
    // Leaves IsInitialized false, so Update does nothing for an obstacle that was not configured.
    if (NotConfigured) {
        Log::Warning(kTag, gameObject()->GetName() + " NOT INITIALIZED");
        co_return;
    }
    // The markers know their track distances once the track has finished assembling.
    Handle<TrackParentScript> track = gameObject()->GetComponentInParent<TrackParentScript>();
    // A track above the object wins over the shared one. The loop below retries only the shared
    // handle, and keeps waiting frame by frame until a track reports itself updated.
    if (!track) track = TrackParentScript::trackParentScript;
    while (!track || !track->isUpdated) {
        co_await NextFrame();
        if (!track) track = TrackParentScript::trackParentScript;
    }
    ComputeDistances();
    Log::Info(kTag, gameObject()->GetName() + " INITIALIZED");
    IsInitialized = true;
}

void ObstacleStateHandler::ComputeDistances() {
    // `a` ends as the farthest marker distance and `b` as the nearest; both stay 0 without
    // markers. `any` lets the first marker replace the initial 0, which would otherwise win every
    // minimum.
    float a = 0.0f, b = 0.0f;
    bool any = false;
    for (const Handle<CameraSetter>& s : Setters) {
        if (!s) continue;
        a = any ? std::max(a, s->trueDistance) : s->trueDistance;
        b = any ? std::min(b, s->trueDistance) : s->trueDistance;
        any = true;
    }
    CameraSetter* first = Setters.empty() ? nullptr : Setters.front().Get();
    if (first && ObstacleStartOffsetZ && ObstacleEndOffsetZ) {
        const Transform& r = *first->transform();
        float startSign = 1.0f, endSign = 1.0f;
        const glm::vec3 p = GetOffsetWorldPos(r, *ObstacleStartOffsetZ, startSign);
        const glm::vec3 q = GetOffsetWorldPos(r, *ObstacleEndOffsetZ, endSign);
        // Only the start offset is signed. With the nearest marker at 40, a start point 2 behind
        // the first marker and an end point 8 ahead of it, the offset is -2, the start 38, the
        // length 10 and the end 48.
        DistanceStartOffset = startSign * glm::length(r.position() - p);
        StartDistance = b + DistanceStartOffset;
        // In this branch the end offset becomes the obstacle's length from its start; in the other
        // it is added to the farthest marker.
        DistanceEndOffset = glm::length(p - q);
        EndDistance = StartDistance + DistanceEndOffset;
    } else {
        // Markers at 40 and 55 with authored offsets -2 and 3 give 38 and 58.
        StartDistance = b + DistanceStartOffset;
        EndDistance = a + DistanceEndOffset;
    }

    if (ObstacleScript* o = Obstacle.Get()) {
        AnimationDuration = o->animationLength;
        CurrentAnimationTime = FoldIntoCycle(o->animationTime(), AnimationDuration);
    }

    for (ObstacleSettings& s : Settings) {
        if (s.UseManualPositions) continue;
        if (s.SafeZoneStartPosition && s.SafeZoneEndPosition && s.ObstacleEndPosition) {
            SetSplinePositions(s);
        } else {
            // Both safe zone ends count from the obstacle's start, the last distance from its end,
            // so StartDistance and EndDistance must be final by now. With 38 and 48, offsets -5,
            // -1 and 2 give 33, 37 and 50.
            s.SafeZoneStartDistance = StartDistance + s.SafeZoneStartOffset;
            s.SafeZoneEndDistance = StartDistance + s.SafeZoneEndOffset;
            s.ObstacleEndDistance = EndDistance + s.ObstacleEndOffset;
        }
    }

    for (OstacleIntermediateArea& area : IntermediateAreas) {
        if (!area.RelativeObstacle) area.RelativeObstacle = Obstacle;
        if (!area.RelativeSetter && first) area.RelativeSetter = first;
        const CameraSetter* s = area.RelativeSetter.Get();
        if (!s) continue;
        // An area lacking either offset object keeps this zero length at its marker.
        area.AreaStartDistance = area.AreaEndDistance = s->trueDistance;
        if (!area.AreaStartOffset || !area.AreaEndOffset) continue;
        float startSign = 1.0f, endSign = 1.0f;
        const glm::vec3 p = GetOffsetWorldPos(*s->transform(), *area.AreaStartOffset, startSign);
        const glm::vec3 q = GetOffsetWorldPos(*s->transform(), *area.AreaEndOffset, endSign);
        area.AreaStartDistance = s->trueDistance + startSign * glm::length(s->transform()->position() - p);
        area.AreaEndDistance = area.AreaStartDistance + glm::length(p - q);
    }
}

// Converts distances along the marker's path into track distances. A marker at track distance 100
// whose own positioner stands at 12 puts the path's start at 88, so a position at 20 becomes 108.
// Without a first marker the entry is left unchanged.
void ObstacleStateHandler::SetSplinePositions(ObstacleSettings& settings) const {
    const CameraSetter* first = Setters.empty() ? nullptr : Setters.front().Get();
    if (!first) return;
    const SplinePositioner* own = first->splinePositioner.Get();
    // The track distance of the start of the marker's path.
    const float base = first->trueDistance - (own ? own->distance : 0.0f);
    if (settings.SafeZoneStartPosition)
        settings.SafeZoneStartDistance = base + settings.SafeZoneStartPosition->distance;
    if (settings.SafeZoneEndPosition)
        settings.SafeZoneEndDistance = base + settings.SafeZoneEndPosition->distance;
    if (settings.ObstacleEndPosition)
        settings.ObstacleEndDistance = base + settings.ObstacleEndPosition->distance;
}

glm::vec3 ObstacleStateHandler::GetOffsetWorldPos(const Transform& reference, const Transform& point,
                                                  float& sign) {
    // Keeping only the depth stops a sideways or raised point from lengthening the measured
    // distance: local (3, 1, -2) becomes (0, 0, -2) with sign -1. A depth of 0 counts as ahead.
    const float z = reference.InverseTransformPoint(point.position()).z;
    sign = z >= 0.0f ? 1.0f : -1.0f;
    return reference.TransformPoint({0.0f, 0.0f, z});
}

// ---- ticks ----

void ObstacleStateHandler::Update() {
    if (!IsInitialized) return;
    // Lowered on each tick, so an obstacle that is gone does not leave a stale closed state.
    IsClosed = false;
    if (ObstacleScript* o = Obstacle.Get()) {
        // The length may still be 0 at set-up if the clip had not started, so it is picked up here
        // once known. The negated test also catches NaN.
        if (!(AnimationDuration > 0.0f) && o->animationLength > 0.0f) AnimationDuration = o->animationLength;
        if (!(AnimationDuration > 0.0f) && !cycleReportedB) {
            cycleReportedB = true;
            Log::Warning(kTag, gameObject()->GetName() + ": its cycle lasts " +
                                   std::to_string(AnimationDuration) + " s; its cycle time stays 0");
        }
        CurrentAnimationTime = FoldIntoCycle(o->animationTime(), AnimationDuration);
        // A closing obstacle already counts as closed.
        IsClosed = o->isClosing || o->closed;
    }
    // Without cutters this is true; otherwise at least one existing cutter must be able to cut, so
    // a list of empty handles gives false.
    CanCut = Cutters.empty();
    for (const Handle<CutterTrigger>& c : Cutters)
        if (c && c->mayCut) CanCut = true;
}

// ---- queries ----

const ObstacleSettings* ObstacleStateHandler::GetSettings(EBotType botType,
                                                          bool useHardObstacleSettings) const {
    // Every type other than Left, Middle included, looks for RightHard here. When no hard entry
    // matches, the search goes on with the ordinary ones.
    if (useHardObstacleSettings) {
        const EBotType hard = botType == EBotType::Left ? EBotType::LeftHard : EBotType::RightHard;
        for (const ObstacleSettings& s : Settings)
            if (s.Type == hard || s.Type == EBotType::HardUniversal) return &s;
    }
    // List order decides: a Universal entry placed before a Left one is returned to a left bot.
    // The pointer refers into Settings, so it lasts only until that vector changes.
    for (const ObstacleSettings& s : Settings)
        if (s.Type == botType || s.Type == EBotType::Universal) return &s;
    return nullptr;
}

bool ObstacleStateHandler::IsSafeTime(const ObstacleTiming& w, float time, float error, float cycle) {
    const float d = cycle > 0.0f ? cycle : 0.0f;
    float start = std::clamp(w.SafeTimeStart + error, 0.0f, d);
    float end = std::clamp(w.SafeTimeEnd + error, 0.0f, d);
    // A window pushed wholly past one end keeps a tenth of the cycle there. In a 4 s cycle, 3 to
    // 3.8 shifted by 1.5 clamps to 4 and 4, then becomes 3.6 to 4; 0.2 to 0.5 shifted by -1
    // becomes 0 to 0.4. Exact comparison works because the clamp returns the bound itself.
    if (start == d && end == d) start = 0.9f * d;
    if (start == 0.0f && end == 0.0f) end = 0.1f * d;
    return start <= time && time <= end;
}

float ObstacleStateHandler::FoldIntoCycle(float time, float cycle) {
    if (!(cycle > 0.0f) || !std::isfinite(time)) return 0.0f;
    // fmod keeps the sign of the time, so a negative one is lifted by a cycle: in a 4 s cycle -1
    // becomes 3 and 9 becomes 1. The second fmod turns an exact -4, lifted to 4, into 0.
    if (time < 0.0f) time = cycle + std::fmod(time, cycle);
    const float t = std::fmod(time, cycle);
    return t < cycle ? t : 0.0f;
}

void ObstacleStateHandler::DescribeFields(FieldVisitor& v) {
    v.Reference("Obstacle", Obstacle);
    v.Reference("Setters", Setters);
    v.Reference("Cutters", Cutters);
    v.Reference("StartPositions", StartPositions);
    v.Reference("EndPositions", EndPositions);
    v.Setting("AlwaysFailObstacle", AlwaysFailObstacle);
    v.Setting("ForcedWaitTime", ForcedWaitTime);
    v.Setting("DynamicFollowSpeed", DynamicFollowSpeed);
    v.Setting("FollowSpeed", FollowSpeed);
    v.Setting("FollowTime", FollowTime);
    v.Setting("FinishObstacleIfInjured", FinishObstacleIfInjured);
    v.Setting("RunIfInjured", RunIfInjured);
    v.Setting("RunIfNextObstacleIsOpened", RunIfNextObstacleIsOpened);
    v.Setting("StopNearObject", StopNearObject);
    v.Reference("StopperObjects", StopperObjects);
    v.Setting("HorizontalStopRange", HorizontalStopRange);
    v.Setting("VerticalStopRange", VerticalStopRange);
    v.Setting("FollowPlatforms", FollowPlatforms);
    // For list entries only the references are visited, not their numbers, and all entries of a
    // list share the same field names.
    for (ObstacleMovingPlatformSettings& p : MovingPlatforms) {
        v.Reference("MovingPlatforms.StartRunWnenCloseTransform", p.StartRunWnenCloseTransform);
        v.Reference("MovingPlatforms.StopAfterTransform", p.StopAfterTransform);
    }
    for (ObstacleSettings& s : Settings) {
        v.Reference("Settings.SafeZoneStartPosition", s.SafeZoneStartPosition);
        v.Reference("Settings.SafeZoneEndPosition", s.SafeZoneEndPosition);
        v.Reference("Settings.ObstacleEndPosition", s.ObstacleEndPosition);
    }
    v.Reference("ObstacleStartOffsetZ", ObstacleStartOffsetZ);
    v.Reference("ObstacleEndOffsetZ", ObstacleEndOffsetZ);
    v.Setting("DistanceStartOffset", DistanceStartOffset);
    v.Setting("DistanceEndOffset", DistanceEndOffset);
    v.Setting("UseSafeRegenTimers", UseSafeRegenTimers);
    v.Setting("SafeRegenTimeStart", SafeRegenTimeStart);
    v.Setting("SafeRegenTImeEnd", SafeRegenTImeEnd);
    v.Setting("RunIfClosed", RunIfClosed);
    v.Setting("RunIfCantCut", RunIfCantCut);
    for (OstacleIntermediateArea& a : IntermediateAreas) {
        v.Reference("IntermediateAreas.RelativeObstacle", a.RelativeObstacle);
        v.Reference("IntermediateAreas.RelativeSetter", a.RelativeSetter);
        v.Reference("IntermediateAreas.AreaStartOffset", a.AreaStartOffset);
        v.Reference("IntermediateAreas.AreaEndOffset", a.AreaEndOffset);
    }
    v.State("IsInitialized", IsInitialized);
    v.Setting("NotConfigured", NotConfigured);
    v.State("IsClosed", IsClosed);
    v.State("CanCut", CanCut);
    v.State("StartDistance", StartDistance);
    v.State("EndDistance", EndDistance);
    v.State("AnimationDuration", AnimationDuration);
    v.State("CurrentAnimationTime", CurrentAnimationTime);
    v.State("cycleReportedB", cycleReportedB);
    v.Setting("_debugSpheresVisible", _debugSpheresVisible);
    v.Reference("SafeZoneStartPositioners", SafeZoneStartPositioners);
    v.Reference("SafeZoneEndpositioners", SafeZoneEndpositioners);
    v.Reference("ObstacleEndPositioners", ObstacleEndPositioners);
}

}  // namespace holdrun
