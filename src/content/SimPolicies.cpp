#include "content/SimPolicies.h"

#include <algorithm>

#include "camera/CameraSetterManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"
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

// Obstacles that hurt runners themselves need no stand-in.
template <class... Kinds>
bool HasAny(const GameObject& root) {
    return ((root.GetComponentInChildren<Kinds>(true) != nullptr) || ...);
}

bool HurtsOnItsOwn(const ObstacleStateHandler& h) {
    const ObstacleScript* o = h.Obstacle.Get();
    const GameObject& root = o ? *o->gameObject() : *h.gameObject();
    return HasAny<GloveTrigger, PinTrigger, PusherScript, HummerScript, Smasher, BlenderControll>(root);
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
    const float late = (reaction + error) * std::max(player.thisSpeed, 0.0f);
    if (player.overallDistance < jumpStarts[nextJump] + late) return false;
    ++nextJump;
    NextObstacle();
    tapFrames = 3;
    return true;
}

void SimTimingFinger::NextObstacle() {
    step = EStep::Approach;
    error = human.error > 0.0f ? random.Range(-human.error, human.error) : 0.0f;
    reaction = human.reactionMax > human.reactionMin ? random.Range(human.reactionMin, human.reactionMax)
                                                     : human.reactionMin;
    sinceOpen = -1.0f;
    wasSafeB = true;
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

bool SimTimingFinger::WantsPress(const PersScript& player, float deltaTime) {
    if (player.jumpGameplay && !carelessB) return JumpTap(player);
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

    bool safe = false;
    bool alwaysOpen = false;
    for (const ObstacleTiming& w : s->SafeTimings) {
        if (w.RiskyTiming) continue;
        safe |= h.IsSafeTime(w, error);
        alwaysOpen |= w.SafeTimeEnd - w.SafeTimeStart >= h.AnimationDuration;
    }
    if (alwaysOpen) return true;
    switch (step) {
        case EStep::Approach:
            if (d < s->SafeZoneStartDistance) return true;
            step = EStep::Wait;
            wasSafeB = safe;
            [[fallthrough]];
        case EStep::Wait:
            // A person goes on seeing the window open, not on finding it open halfway through.
            if (sinceOpen < 0.0f && safe && !wasSafeB) sinceOpen = 0.0f;
            wasSafeB = safe;
            if (sinceOpen >= 0.0f) sinceOpen += deltaTime;
            if (sinceOpen >= reaction) step = EStep::Go;
            return step == EStep::Go;
        case EStep::Go:
            return true;
    }
    return true;
}

// ---------------------------------------------------------------- stand-in for hits

void SimKnockbackStandIn::StartRace(const GameManager& gm) {
    obstacles = RaceObstacles(gm);
    std::erase_if(obstacles, [](const Handle<ObstacleStateHandler>& h) { return !h || HurtsOnItsOwn(*h); });
    cooldowns.assign(gm.persScripts.size(), 0.0f);
    knocks = 0;
}

void SimKnockbackStandIn::Tick(const GameManager& gm, float deltaTime) {
    for (size_t i = 0; i < gm.persScripts.size() && i < cooldowns.size(); ++i) {
        cooldowns[i] = std::max(0.0f, cooldowns[i] - deltaTime);
        PersScript* r = gm.persScripts[i].Get();
        if (!r || r->finishedB || r->injuredB || cooldowns[i] > 0.0f) continue;
        const float d = r->overallDistance;
        for (const auto& h : obstacles) {
            if (!h || d < h->StartDistance || d > h->EndDistance || !Shut(*h)) continue;
            // Back along the part it is on only, so the carrier never leaves its spline.
            const float back = std::min(kKnockback, std::max(r->thisDistance, 0.0f));
            r->thisSpeed = 0.0f;
            r->SetNewOverallDistanceImmediately(d - back);
            if (r->PlayAsBot) r->bot.RecalculateBotPosition();
            cooldowns[i] = kCooldown;
            if (r->isPlayer) ++knocks;
            break;
        }
    }
}

}  // namespace holdrun
