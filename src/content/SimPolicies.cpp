#include "content/SimPolicies.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraSetterManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"
#include "slicing/Cutter.h"
#include "slicing/CutterTrigger.h"
#include "track/JumpTrigger.h"
#include "track/ObstacleScript.h"
#include "track/ObstacleStateHandler.h"
#include "track/obstacles/BlenderControll.h"
#include "track/obstacles/GloveTrigger.h"
#include "track/obstacles/HummerScript.h"
#include "track/obstacles/PinTrigger.h"
#include "track/obstacles/PusherScript.h"
#include "track/obstacles/Smasher.h"

namespace holdrun {
namespace {

// Where the runner in the middle lane waits and runs; the first entry when none is its own.
const ObstacleSettings* PlayerSettings(const ObstacleStateHandler& h) {
    if (const ObstacleSettings* s = h.GetSettings(EBotType::Middle, false)) return s;
    return h.Settings.empty() ? nullptr : &h.Settings.front();
}

float EndOf(const ObstacleStateHandler& h) {
    const ObstacleSettings* s = PlayerSettings(h);
    return std::max(h.EndDistance, s ? s->ObstacleEndDistance : 0.0f);
}

bool Shut(const ObstacleStateHandler& h) {
    const ObstacleScript* o = h.Obstacle.Get();
    return o && o->closed;
}

template <class... Kinds>
bool HasAny(const GameObject& root) {
    return ((root.GetComponentInChildren<Kinds>(true) != nullptr) || ...);
}

// A cutting volume with no `Cutter` beside it: it takes a runner in but cuts nothing.
bool CutsNothing(const GameObject& root) {
    std::vector<CutterTrigger*> volumes;
    root.GetComponentsInChildren(volumes, true);
    for (const CutterTrigger* t : volumes)
        if (t->mayCut && t->isCutObstacle && !t->gameObject()->GetComponent<Cutter>()) return true;
    return false;
}

// The obstacles the stand-in stands in for: those whose cutting volume cuts nothing and that do
// not hurt runners themselves. A real cut needs no stand-in, and two would cost a mistake twice. A
// vise, a cannon's goo or a stretch hold a runner by their own rules, and the grinders that take
// every runner in grind it by theirs.
bool CutsOnlyByStandIn(const ObstacleStateHandler& h) {
    const ObstacleScript* o = h.Obstacle.Get();
    if (o && (o->kind == "spinner_grinder" || o->kind == "tarn_grinder")) return false;
    const GameObject& root = o ? *o->gameObject() : *h.gameObject();
    return CutsNothing(root) &&
           !HasAny<GloveTrigger, PinTrigger, PusherScript, HummerScript, Smasher, BlenderControll>(root);
}

}  // namespace

std::vector<Handle<ObstacleStateHandler>> RaceObstacles(const GameManager& gm) {
    std::vector<Handle<ObstacleStateHandler>> out;
    const CameraSetterManager* m = gm.cameraSetterManager.Get();
    if (!m) return out;
    for (const Handle<ObstacleScript>& o : m->obstaclesScripts) {
        if (!o) continue;
        ObstacleStateHandler* h = o->gameObject()->GetComponent<ObstacleStateHandler>();
        if (h && !h->NotConfigured &&
            std::find(out.begin(), out.end(), Handle<ObstacleStateHandler>(h)) == out.end())
            out.emplace_back(h);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a->StartDistance < b->StartDistance; });
    return out;
}

// ---------------------------------------------------------------- the human finger

SimTimingFinger::SimTimingFinger(bool careless, SimHumanTiming timing, uint32_t seed)
    : carelessB(careless), human(timing), random(static_cast<int32_t>(seed & 0x7FFFFFFF)) {}

void SimTimingFinger::StartRace(const GameManager& gm) {
    obstacles = RaceObstacles(gm);
    current = 0;
    NextObstacle();
    jumpStarts.clear();
    nextJump = 0;
    tapFrames = 0;
    const CameraSetterManager* m = gm.cameraSetterManager.Get();
    if (!m) return;
    for (size_t i = 0; i < m->obstaclesScripts.size() && i < m->obstaclesDistances.size(); ++i) {
        const ObstacleScript* o = m->obstaclesScripts[i].Get();
        const JumpTrigger* t = o ? o->gameObject()->GetComponentInChildren<JumpTrigger>() : nullptr;
        const auto* box = t ? t->gameObject()->GetComponent<BoxCollider>() : nullptr;
        if (!box) continue;
        // Along the marker's own forward axis, which is the track's where the obstacle stands.
        jumpStarts.push_back(m->obstaclesDistances[i] + t->transform()->localPosition().z -
                             0.5f * box->size.z);
    }
    std::sort(jumpStarts.begin(), jumpStarts.end());
}

bool SimTimingFinger::JumpTap(const PersScript& player) {
    if (tapFrames > 0) return --tapFrames > 0;
    if (nextJump >= jumpStarts.size()) return false;
    // An obstacle coming closer is met, not reacted to: a person times the tap to it, off by the
    // error alone. The reaction time is for what cannot be seen coming, a window opening.
    const float late = error * std::max(player.thisSpeed, 0.0f);
    if (player.overallDistance < jumpStarts[nextJump] + late) return false;
    ++nextJump;
    NextObstacle();
    tapFrames = 3;
    return true;
}

void SimTimingFinger::NextObstacle() {
    goingB = false;
    watched = 0.0f;
    error = human.error > 0.0f ? random.Range(-human.error, human.error) : 0.0f;
    reaction = human.reactionMax > human.reactionMin ? random.Range(human.reactionMin, human.reactionMax)
                                                     : human.reactionMin;
}

bool SimTimingFinger::Careless(const PersScript& player) const {
    const float d = player.overallDistance;
    for (const auto& h : obstacles) {
        if (!h || EndOf(*h) < d) continue;
        const ObstacleSettings* s = PlayerSettings(*h);
        const float lookFrom = s ? s->SafeZoneStartDistance : h->StartDistance - 3.0f;
        return !(d >= lookFrom && d <= h->StartDistance && Shut(*h));
    }
    return true;
}

bool SimTimingFinger::SeenOpen(const ObstacleStateHandler& h, const ObstacleSettings& s) const {
    // The finger acts on what the eye saw `reaction` seconds ago, off by its error: it presses now
    // when a window held the cycle time of then. A gap too short to react to is left until the
    // rhythm is known, a whole cycle on; then the press meets the window, off by the error alone.
    // Folded into the cycle, so a late press after a window near the cycle's end is not cut short.
    const bool rhythmKnown = watched >= h.AnimationDuration;
    const float late = rhythmKnown ? error : reaction + error;
    const float then =
        ObstacleStateHandler::FoldIntoCycle(h.CurrentAnimationTime - late, h.AnimationDuration);
    for (const ObstacleTiming& w : s.SafeTimings) {
        if (w.RiskyTiming || (!rhythmKnown && w.SafeTimeEnd - w.SafeTimeStart < reaction)) continue;
        if (w.SafeTimeStart <= then && then <= w.SafeTimeEnd) return true;
    }
    return false;
}

bool SimTimingFinger::WantsPress(const PersScript& player, float deltaTime) {
    // On a jump track letting go stops nothing and each new press jumps: a careless finger holds on.
    if (player.jumpGameplay) return carelessB || JumpTap(player);
    // In a stretch a runner stands still by holding at full reach, and goes by pumping.
    return WantsToGo(player, deltaTime) ? BotController::GoingHolds(player) : player.stretchB;
}

bool SimTimingFinger::WantsToGo(const PersScript& player, float deltaTime) {
    if (carelessB) return Careless(player);
    const float d = player.overallDistance;
    while (current < obstacles.size() && (!obstacles[current] || EndOf(*obstacles[current]) < d)) {
        ++current;
        NextObstacle();
    }
    if (current >= obstacles.size()) return true;
    const ObstacleStateHandler& h = *obstacles[current];
    const ObstacleSettings* s = PlayerSettings(h);
    if (!s || s->SafeTimings.empty()) return true;  // always safe
    for (const ObstacleTiming& w : s->SafeTimings)
        if (!w.RiskyTiming && w.SafeTimeEnd - w.SafeTimeStart >= h.AnimationDuration) return true;

    // Runs on while the way is seen open, waits from the safe zone's start until it is. A runner
    // that was caught judges the obstacle afresh once it may run again.
    if (player.injuredB) {
        goingB = false;
        watched = 0.0f;
    }
    if (!goingB && d >= s->SafeZoneStartDistance) {
        goingB = SeenOpen(h, *s);
        watched += deltaTime;
    }
    return goingB || d < s->SafeZoneStartDistance;
}

// ---------------------------------------------------------------- stand-in for hits

void SimKnockbackStandIn::StartRace(const GameManager& gm) {
    obstacles = RaceObstacles(gm);
    std::erase_if(obstacles,
                  [](const Handle<ObstacleStateHandler>& h) { return !h || !CutsOnlyByStandIn(*h); });
    cooldowns.assign(gm.persScripts.size(), 0.0f);
    playerGeneration = 0;
    playerCrawlingB = false;
    knocks = 0;
}

void SimKnockbackStandIn::Tick(const GameManager& gm, float deltaTime) {
    for (size_t i = 0; i < gm.persScripts.size() && i < cooldowns.size(); ++i) {
        cooldowns[i] = std::max(0.0f, cooldowns[i] - deltaTime);
        PersScript* r = gm.persScripts[i].Get();
        if (!r) continue;
        if (r->isPlayer) {
            // A real cut replaces the player's body by a copy one generation on; a low blade that
            // passes under the trunk only sets it crawling.
            if (r->bodyGeneration > playerGeneration || (r->crowlB && !playerCrawlingB)) ++knocks;
            playerGeneration = r->bodyGeneration;
            playerCrawlingB = r->crowlB;
        }
        if (r->finishedB || r->injuredB || cooldowns[i] > 0.0f) continue;
        const float d = r->overallDistance;
        for (const auto& h : obstacles) {
            if (!h || d < h->StartDistance || d > h->EndDistance || !Shut(*h)) continue;
            // What a blade does to its legs: the runner crawls until it has grown them back.
            r->Crowl(false, true);
            cooldowns[i] = kCooldown;
            if (r->isPlayer) {
                ++knocks;
                playerCrawlingB = true;
            }
            break;
        }
    }
}

}  // namespace holdrun
