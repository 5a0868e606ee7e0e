/*
 * Runs a cannon that fires sticky balls from a fixed pool, along with the flight of the balls
 * themselves. Start fills the pool with inactive balls and launches Fire, which sends off a volley
 * from one barrel group after another. Volley takes a ball for each muzzle through GetBullet; the
 * ball then flies by its own Update and returns through BackBullet when its time is up. Being
 * inactive is what marks a ball as free, so nothing else may switch pooled balls on or off.
 */
#include "track/obstacles/BumbleStickyCannon.h"

#include <algorithm>

#include "boosts/InvincibilityManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "runner/PersScript.h"
#include "track/obstacles/BumbleStickyObject.h"
#include "track/obstacles/RunnerContact.h"

namespace holdrun {

void BumbleStickyObject::OnEnable() {
    if (Transform* p = pivot.Get()) p->SetLocalScale(glm::vec3(1.0f));
    // Runs at each reuse; without the reset a returned ball would still count as expired and go
    // straight back.
    flightTime = 0.0f;
}

void BumbleStickyObject::Update() {
    if (flightTime >= kFlightSeconds) {
        if (BumbleStickyCannon* c = cannon.Get()) c->BackBullet(*this);
        return;
    }
    flightTime += Time::deltaTime();
    transform()->Translate(transform()->forward() * (power * Time::deltaTime()));
}

// Both the ball and the runner's body volume are carried, not simulated, so the touch arrives as
// a trigger contact.
void BumbleStickyObject::OnTriggerEnter(Collider& other) {
    PersScript* runner = RunnerContact::RunnerOf(other);
    // Invincibility spares the player alone; other runners are still hit. A touch does not end the
    // flight, so one ball can hit several runners.
    if (!runner || (runner->isPlayer && InvincibilityManager::IsInvincible())) return;
    runner->ShootDephtStart();
}

void BumbleStickyObject::DescribeFields(FieldVisitor& v) {
    v.Setting("power", power);
    v.Reference("pivot", pivot);
    v.Reference("cannon", cannon);
    v.State("flightTime", flightTime);
}

void BumbleStickyCannon::Start() {
    GameObject* prototype = exampleBullet.Get();
    // Without a prototype there is no pool, and Fire is not started.
    if (!prototype) return;
    Engine& e = Engine::Get();
    const glm::vec3 below = transform()->TransformPoint(glm::vec3(0.0f, -10.0f, 0.0f));
    // The pool has to cover the balls in the air at once: muzzles per volley times the volleys
    // that fit into kFlightSeconds.
    for (int i = 0; i < sizePool; ++i) {
        GameObject* ball = e.Instantiate(*prototype, below, transform()->rotation(), transform());
        ball->SetActive(false);
        if (auto* b = ball->GetComponent<BumbleStickyObject>()) {
            b->cannon = this;
            bullets.push_back(b);
        }
    }
    StartRoutine(Fire());
}

void BumbleStickyCannon::DescribeFields(FieldVisitor& v) {
    v.Reference("exampleBullet", exampleBullet);
    v.Reference("batteryGroup", batteryGroup);
    v.Setting("delayReload", delayReload);
    v.Setting("sizePool", sizePool);
    v.State("shaftIndex", shaftIndex);
    v.Reference("bullets", bullets);
}

BumbleStickyObject* BumbleStickyCannon::GetBullet() {
    for (const Handle<BumbleStickyObject>& h : bullets) {
        BumbleStickyObject* b = h.Get();
        if (b && !b->gameObject()->activeSelf()) {
            // Activation comes before placement, so the caller must move the ball to its muzzle at
            // once.
            b->gameObject()->SetActive(true);
            return b;
        }
    }
    return nullptr;
}

void BumbleStickyCannon::BackBullet(BumbleStickyObject& bullet) {
    bullet.transform()->SetLocalPosition(glm::vec3(0.0f));
    bullet.gameObject()->SetActive(false);
}

Routine BumbleStickyCannon::Fire() {
    // The floor keeps a delay of zero or less from firing a volley on every frame.
    const float delay = std::max(delayReload, 0.05f);
    co_await WaitForSeconds(delay);
    for (;;) {
        if (!batteryGroup.empty()) {
            // The index alternates between 1 and -1, and the clamp maps -1 to group 0. With a
            // single group, index 1 is out of range and every other volley is silent.
            const size_t group = static_cast<size_t>(std::clamp(shaftIndex, 0, 1));
            if (group < batteryGroup.size())
                if (Transform* g = batteryGroup[group].Get()) Volley(*g);
        }
        // The groups take turns; a group index of 0 would stay 0 under a plain change of sign.
        shaftIndex = std::clamp(shaftIndex, 0, 1) == 1 ? -1 : 1;
        co_await WaitForSeconds(delay);
    }
}

void BumbleStickyCannon::Volley(const Transform& group) {
    // The hierarchy is group, barrel, muzzle: three barrels with two muzzles each use six balls.
    for (const Transform* barrel : group.GetChildren())
        for (const Transform* muzzle : barrel->GetChildren()) {
            BumbleStickyObject* ball = GetBullet();
            if (!ball) return;  // every ball is out: this muzzle misses the volley
            ball->transform()->SetPositionAndRotation(muzzle->position(), muzzle->rotation());
        }
}

}  // namespace holdrun
