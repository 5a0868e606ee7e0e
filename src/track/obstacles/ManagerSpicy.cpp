/*
 * Rains chillies from a cloud of hanging ones. The manager clones the hanging chillies and a pool
 * of falling ones from a single template, then a routine repeatedly hides a random hanging one and
 * launches a pooled one from its place. A launched chilli falls, lands, lies, shrinks and hides
 * itself, or hides as soon as it makes a runner dizzy. The `fallingB` flag links both sides: while
 * it is set the chilli is in use, and once cleared the pool may hand it out again.
 */
#include "track/obstacles/ManagerSpicy.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "play/GameSeeds.h"
#include "runner/PersScript.h"
#include "track/obstacles/RunnerContact.h"
#include "track/obstacles/Spicy.h"

namespace holdrun {

namespace {

// The pace stretches the wait between drops but not the wait before a chilli shows again.
constexpr float kMinWait = 0.5f, kMaxWait = 1.5f;  // between drops, and before a chilli shows again

}  // namespace

// Resets the whole run, so it also works on a chilli that is still falling or lying when the pool
// hands it out. The velocity comes last, once the body is no longer kinematic and its object is
// active.
void Spicy::Drop(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& localScale) {
    fullScale = localScale;
    fallTime = 0.0f;
    shrink = 0.0f;
    fallingB = true;
    landedB = false;
    transform()->SetPositionAndRotation(position, rotation);
    transform()->SetLocalScale(localScale);
    if (Rigidbody* b = body.Get()) b->isKinematic = false;
    if (Collider* c = collider.Get()) c->SetEnabled(true);
    gameObject()->SetActive(true);
    if (Rigidbody* b = body.Get()) b->SetVelocity({0.0f, -kFallSpeed, 0.0f});
}

void Spicy::Hide() {
    fallingB = false;
    if (Rigidbody* b = body.Get()) b->isKinematic = true;
    if (Collider* c = collider.Get()) c->SetEnabled(false);
    gameObject()->SetActive(false);
}

void Spicy::FixedUpdate() {
    Rigidbody* b = body.Get();
    if (!fallingB || landedB || !b) return;
    const auto* capsule = dynamic_cast<const CapsuleCollider*>(collider.Get());
    // The capsule's radius in world scale, used both to lengthen the ray and to rest the chilli on
    // the surface instead of in it. Without a capsule it is zero.
    const float clearance = (capsule ? capsule->radius : 0.0f) * transform()->lossyScale().y;
    RaycastHit hit;
    // Looks one step of falling ahead, so the chilli stops before it can pass through a thin
    // floor. Triggers are ignored and cannot catch it.
    if (!Physics::Raycast(transform()->position(), {0.0f, -1.0f, 0.0f}, hit,
                          kFallSpeed * Time::deltaTime() + clearance, kLandsOn,
                          EQueryTriggerInteraction::Ignore))
        return;
    landedB = true;
    b->isKinematic = true;
    transform()->SetPosition(hit.point + glm::vec3(0.0f, clearance, 0.0f));
}

void Spicy::OnTriggerEnter(Collider& other) {
    // `fallingB` stays set after landing, so a chilli lying on the road still affects runners.
    if (!fallingB) return;
    PersScript* runner = RunnerContact::RunnerOf(other);
    if (!runner) return;
    runner->Dizzy(false);
    Hide();
}

void Spicy::Update() {
    if (!fallingB) return;
    // Set again each frame so that gravity cannot speed up the fall.
    if (Rigidbody* b = body.Get(); b && !landedB) b->SetVelocity({0.0f, -kFallSpeed, 0.0f});
    fallTime += Time::deltaTime();
    // Counted from the drop, so time in the air uses up part of the lying time.
    if (fallTime < kLieSeconds) return;
    shrink = std::min(1.0f, shrink + Time::deltaTime() * kShrinkRate);
    // Scaled from the stored full size, not the current one, so the shrinking is even and takes 1
    // / kShrinkRate seconds.
    transform()->SetLocalScale(fullScale * (1.0f - shrink));
    if (shrink >= 1.0f) Hide();
}

void Spicy::DescribeFields(FieldVisitor& v) {
    v.Reference("body", body);
    v.Reference("collider", collider);
    v.State("fallingB", fallingB);
    v.State("landedB", landedB);
    v.State("fallTime", fallTime);
    v.State("shrink", shrink);
    v.State("fullScale", fullScale);
}

// Enough copies for the longest life at the fastest rate of drops: a lifetime of 4.2 s at pace 1
// needs ceil(4.2 / 0.5) = 9. The floor on the pace prevents a division by zero.
int ManagerSpicy::PoolSizeFor(float pace) {
    const float lifetime = Spicy::kLieSeconds + 1.0f / Spicy::kShrinkRate;
    const float shortestWait = kMinWait * std::max(pace, 1e-3f);
    return std::clamp(static_cast<int>(std::ceil(lifetime / shortestWait)), 1, kMaxPool);
}

void ManagerSpicy::Start() {
    GameObject* prototype = chilliTemplate.Get();
    Transform* centre = list.Get();
    if (!prototype || !centre) return;
    Engine& e = Engine::Get();
    RandomStream& random = GameSeeds::effects;
    for (int i = 0; i < count; ++i) {
        GameObject* chilli = e.Instantiate(*prototype, centre);
        // Uniform over the disc's area, not bunched at its middle.
        const float r = kDiscRadius * std::sqrt(random.Value());
        const float a = random.Range(0.0f, 2.0f * glm::pi<float>());
        const float y = random.Range(-kHeightJitter, kHeightJitter);
        const float scale = random.Range(0.9f, 1.15f);
        const float turn = static_cast<float>(random.Range(-360, 360));
        chilli->transform()->SetLocalPositionAndRotation({r * std::cos(a), y, r * std::sin(a)},
                                                         Euler(0.0f, turn, 0.0f));
        chilli->transform()->SetLocalScale(glm::vec3(scale));
        chilli->SetActive(true);
        hanging.push_back(chilli->transform());
    }
    // Runs parallel to `hanging`, index for index; zero means no wait is running.
    hiddenFor.assign(hanging.size(), 0.0f);
    prototype->SetActive(false);
    // Must be set before the pool is sized and the routine starts, as both read it.
    currentSpeedSpicy = zoneSpeed.y;
    CheckGround();  // before the first drop, not a frame after it
    const int poolSize = PoolSizeFor(currentSpeedSpicy);
    for (int i = 0; i < poolSize; ++i) {
        GameObject* copy = e.Instantiate(*prototype, transform());
        if (auto* s = copy->GetComponent<Spicy>()) {
            // Puts the copy in its idle state, so TakeFromPool can hand it out.
            s->Hide();
            pool.push_back(s);
        }
    }
    StartRoutine(Rain());
}

void ManagerSpicy::Update() {
    CheckGround();
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < hanging.size(); ++i) {
        if (hiddenFor[i] <= 0.0f) continue;
        hiddenFor[i] -= dt;
        if (hiddenFor[i] <= 0.0f)
            if (Transform* t = hanging[i].Get()) t->gameObject()->SetActive(true);
    }
}

void ManagerSpicy::DescribeFields(FieldVisitor& v) {
    v.Reference("chilliTemplate", chilliTemplate);
    v.Setting("count", count);
    v.Reference("list", list);
    v.Setting("layers", layers);
    v.Setting("zoneSpeed", zoneSpeed);
    v.State("currentSpeedSpicy", currentSpeedSpicy);
    v.State("enableFire", enableFire);
    v.Reference("hanging", hanging);
    v.Reference("pool", pool);
}

Routine ManagerSpicy::Rain() {
    for (;;) {
        if (enableFire) DropOne();
        // The wait also passes while firing is off, so the ground state is looked at again on the
        // next round. A pace of 2 gives waits of 1 to 3 s.
        co_await WaitForSeconds(GameSeeds::effects.Range(kMinWait, kMaxWait) * currentSpeedSpicy);
    }
}

void ManagerSpicy::DropOne() {
    // A random one of those still hanging: a hidden one has just fallen.
    int showing = 0;
    for (const Handle<Transform>& h : hanging) showing += h && h->gameObject()->activeSelf() ? 1 : 0;
    if (showing == 0) return;
    int pick = GameSeeds::effects.Range(0, showing);
    for (size_t i = 0; i < hanging.size(); ++i) {
        Transform* t = hanging[i].Get();
        // `pick` counts down only on showing chillies: with 0, 2 and 3 showing and a pick of 1,
        // index 0 uses up the count, 1 is skipped and 2 is chosen.
        if (!t || !t->gameObject()->activeSelf() || pick-- > 0) continue;
        // Taken before the hanging chilli is hidden, so an empty pool leaves the cloud unchanged.
        // Drop gets twice the hanging one's world scale, divided by this object's own to make it
        // local.
        Spicy* falling = TakeFromPool();
        if (!falling) return;
        t->gameObject()->SetActive(false);
        hiddenFor[i] = GameSeeds::effects.Range(kMinWait, kMaxWait);
        // Under the rain, not the centre, so a falling chilli keeps out of the cloud's sway.
        falling->Drop(t->position(), t->rotation(), 2.0f * t->lossyScale() / transform()->lossyScale());
        return;
    }
}

void ManagerSpicy::CheckGround() {
    Transform* centre = list.Get();
    if (!centre) return;
    RaycastHit hit;
    // The first thing hit within `layers` decides: if it is not on the ground layer, the rain
    // stops even with ground beneath it.
    enableFire = Physics::SphereCast(centre->position(), kGroundCastRadius, -transform()->up(), hit,
                                     kGroundCastDistance, static_cast<uint32_t>(layers)) &&
                 hit.collider && hit.collider->gameObject()->layer() == Layers::kGround;
}

// Prefers an idle chilli; when all are busy it recycles the one dropped longest ago, and Drop
// restarts it. Null only when the pool holds no live chilli.
Spicy* ManagerSpicy::TakeFromPool() {
    Spicy* oldest = nullptr;
    for (const Handle<Spicy>& h : pool) {
        Spicy* s = h.Get();
        if (!s) continue;
        if (!s->fallingB) return s;
        if (!oldest || s->fallTime > oldest->fallTime) oldest = s;
    }
    return oldest;
}

}  // namespace holdrun
