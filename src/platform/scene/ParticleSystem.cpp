/*
 * Runs a particle effect on the CPU. Update passes the frame time to Simulate, which ages and
 * moves the living particles, removes the expired ones and then, while playing, emits new ones
 * through SpawnOne. Play and Stop only steer emission, so particles go on flying after a stop,
 * whereas a pause freezes everything.
 */
#include "platform/scene/ParticleSystem.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace holdrun {

void ParticleSystem::Awake() {
    live.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    // Mixing in the slot gives systems different sequences. It must happen before Play, whose
    // burst already draws numbers.
    rng ^= GetSlot() * 2654435761u;
    // The xorshift generator would stay at zero forever.
    if (rng == 0) rng = 1;
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Play() {
    // Playing again while running does nothing, and resuming from a pause skips the reset and the
    // burst.
    if (playing && !paused) return;
    if (!paused) {
        cycleTime = 0.0f;
        emitCarry = 0.0f;
        Emit(burstCount);
    }
    playing = true;
    paused = false;
}

void ParticleSystem::Stop(bool clearParticles) {
    playing = false;
    paused = false;
    if (clearParticles) live.clear();
}

float ParticleSystem::NextRandom01() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits fit a float exactly, so the result is in [0, 1) and never rounds up to 1.
    return static_cast<float>(rng >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::SpawnOne() {
    if (static_cast<int>(live.size()) >= maxParticles) return;
    const Transform* t = transform();
    Particle p;
    // A uniform height with a uniform angle spreads directions evenly over the sphere, without
    // crowding the poles.
    const float u = NextRandom01() * 2.0f - 1.0f;
    const float phi = NextRandom01() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - u * u));
    const glm::vec3 sphere(r * std::cos(phi), u, r * std::sin(phi));
    glm::vec3 dir;
    if (shape == EParticleShape::Sphere) {
        dir = sphere;
    } else {
        // Uniform in the cone's solid angle around local up.
        const float cosMax = std::cos(glm::radians(Clamp(coneAngle, 0.0f, 180.0f)));
        // c is the cosine of the angle from up: for a 25 degree cone it lies between about 0.906
        // and 1.
        const float c = 1.0f - NextRandom01() * (1.0f - cosMax);
        const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
        dir = glm::vec3(s * std::cos(phi), c, s * std::sin(phi));
    }
    const glm::vec3 worldDir = t ? t->TransformDirection(dir) : dir;
    p.position = (t ? t->position() : glm::vec3(0.0f)) + worldDir * shapeRadius * NextRandom01();
    p.velocity = worldDir * Lerp(startSpeed.x, startSpeed.y, NextRandom01());
    p.size = Lerp(startSize.x, startSize.y, NextRandom01());
    // The minimum keeps the division by lifetime in ColorAt valid.
    p.lifetime = std::max(1e-3f, Lerp(startLifetime.x, startLifetime.y, NextRandom01()));
    live.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::Simulate(float dt) {
    // Written as !(dt > 0) so that NaN is rejected too.
    if (paused || !(dt > 0.0f) || !std::isfinite(dt)) return;
    const glm::vec3 g(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : live) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(live, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing) return;
    cycleTime += dt;
    if (emissionRate > 0.0f) {
        // The fraction is carried over: at 10 per second and steps of 0.016, each adds 0.16, so
        // the seventh reaches 1.12, emits one and keeps 0.12.
        emitCarry += emissionRate * dt;
        const int n = static_cast<int>(emitCarry);
        emitCarry -= static_cast<float>(n);
        Emit(n);
    }
    if (cycleTime >= duration) {
        if (looping && duration > 0.0f) {
            // Keeps the overshoot so that cycles don't drift: 1.05 with a duration of 1 continues
            // at 0.05.
            cycleTime = std::fmod(cycleTime, duration);
            Emit(burstCount);
        } else {
            playing = false;
        }
    }
}

glm::vec4 ParticleSystem::ColorAt(const Particle& p) const {
    const float t = Clamp01(p.age / p.lifetime);
    return startColor + (endColor - startColor) * t;
}

}  // namespace holdrun
