#pragma once
// Camera-facing billboards: emitted at a rate and in bursts from a sphere or a cone around the
// object, they fly, fall by gravity, fade from the start colour to the end colour and die.
// Particles draw their own random numbers, so a decoration never shifts the race's random stream.
#include <cstdint>
#include <vector>

#include "platform/scene/Renderer.h"

namespace holdrun {

enum class EParticleShape : uint8_t { Sphere, Cone };

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem final : public ComponentOf<ParticleSystem, Renderer> {
  public:
    ParticleSystem() { rendererKind = ERendererKind::Particles; }

    // ---- settings ----
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    int maxParticles = 200;
    glm::vec2 startLifetime{0.6f, 1.0f};  // min, max
    glm::vec2 startSpeed{2.0f, 4.0f};
    glm::vec2 startSize{0.08f, 0.16f};
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravityModifier = 1.0f;
    float emissionRate = 0.0f;  // per second while playing
    int burstCount = 20;        // at each start of a cycle
    EParticleShape shape = EParticleShape::Cone;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees around the object's up axis
    bool useUnscaledTime = false;

    // ---- set-up and ticks ----
    void Awake() override;
    void Update() override;

    // ---- control ----
    void Play();
    void Stop(bool clearParticles = false);  // emission stops; living particles finish unless cleared
    void Pause() { paused = true; }
    void Clear() { live.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing && !paused; }
    bool isPaused() const { return paused; }
    int particleCount() const { return static_cast<int>(live.size()); }
    const std::vector<Particle>& particles() const { return live; }
    glm::vec4 ColorAt(const Particle& p) const;  // the colour over the particle's life
    void Simulate(float deltaTime);              // one step, also for tests and previews

  private:
    float NextRandom01();
    void SpawnOne();

    std::vector<Particle> live;
    float cycleTime = 0.0f;
    float emitCarry = 0.0f;
    uint32_t rng = 0x9E3779B9u;
    bool playing = false;
    bool paused = false;
};

}  // namespace holdrun
